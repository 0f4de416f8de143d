// The input surface: a full-screen element that lies under all other UI, whatever its place in
// the hierarchy. It hears the presses no other element takes, then that pointer's drags and
// its release (wherever the release happens).
#pragma once
#include <glm/glm.hpp>

#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_event.h"

namespace eng::ui {

class InputSurface : public UiBehaviour {
 public:
  // Window pixels, origin top-left.
  UiEvent<glm::vec2> onPress;
  UiEvent<glm::vec2> onRelease;
  UiEvent<glm::vec2> onDrag;

  bool isDown() const { return down_; }
  glm::vec2 pointerPosition() const { return pointer_; }
  glm::vec2 pressPosition() const { return pressAt_; }

  // Stretches its rect over the parent (normally the whole canvas).
  void onCreate() override;
  void onDisable() override { down_ = false; }
  void onPointerDown(const PointerEventData& e) override;
  void onPointerUp(const PointerEventData& e) override;
  void onPointerDrag(const PointerEventData& e) override;
  Role role() const override { return Role::Surface; }
  void onPooled() override;
  void onReuse() override;

 private:
  bool down_ = false;
  glm::vec2 pointer_{0.0f};
  glm::vec2 pressAt_{0.0f};
};

}  // namespace eng::ui
