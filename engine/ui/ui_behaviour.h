// The base of every UI component: it lives on an object with a UiRect (added when missing)
// and hears pointer events routed by the UiSystem.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng::ui {

class UiRect;

// A pointer event as a UI element sees it; positions in window pixels, origin top-left.
struct PointerEventData {
  glm::vec2 position{0.0f};
  glm::vec2 pressPosition{0.0f};
  // The pointer is over the element that took the press (what a click would need).
  bool insidePressTarget = false;
};

class UiBehaviour : public Component {
 public:
  enum class Role { Plain, Graphic, Handler, Surface, Canvas };

  // The element's rect transform. Valid from onCreate on.
  UiRect& rect() const;
  UiRect* rectIfAlive() const { return rect_.get(); }

  void onCreate() override;
  void onDestroy() override;
  // A pooled element handed out again: its rect, whose handles went with the last use.
  void onReuse() override;

  // Pointer hooks, called only while the component is active and enabled.
  virtual void onPointerDown(const PointerEventData&) {}
  // Also sent (with insidePressTarget false) when another press takes the pointer away.
  virtual void onPointerUp(const PointerEventData&) {}
  virtual void onPointerClick(const PointerEventData&) {}
  virtual void onPointerDrag(const PointerEventData&) {}
  // The element's graphic was attached after this component (buttons re-apply their look).
  virtual void graphicAttached() {}

  virtual Role role() const { return Role::Plain; }

 private:
  Ref<UiRect> rect_;
  UiRect* ownRect_ = nullptr;  // the same, for a reuse: a pooled tree keeps its components
};

}  // namespace eng::ui
