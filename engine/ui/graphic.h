// The base of what an element draws (Image, Text): colour, a state tint set by buttons, and
// whether the element stops pointer events (raycastTarget).
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/draw_list_2d.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_geometry.h"

namespace eng::ui {

// What a graphic needs to append itself to the frame's draw list.
struct DrawContext {
  DrawList2D& list;
  const Affine2& toWindow;           // element local space (canvas units around the pivot) to pixels
  const Rect& local;                 // the element's rectangle in local space
  std::vector<glm::vec2>& scratchA;  // reusable buffers for generated outlines
  std::vector<glm::vec2>& scratchB;
};

class Graphic : public UiBehaviour {
 public:
  const glm::vec4& color() const { return look_.color; }
  void setColor(const glm::vec4& c) { look_.color = c; }
  float alpha() const { return look_.color.a; }
  void setAlpha(float a) { look_.color.a = a; }

  // Hit by pointer events (and so hides what lies beneath from them).
  bool raycastTarget() const { return look_.raycastTarget; }
  void setRaycastTarget(bool on) { look_.raycastTarget = on; }

  // Multiplies the colour when drawn; buttons and toggles show their state with it.
  const glm::vec4& tint() const { return look_.tint; }
  void setTint(const glm::vec4& t) { look_.tint = t; }
  glm::vec4 drawColor() const { return look_.color * look_.tint; }

  virtual void draw(DrawContext& ctx) = 0;
  Role role() const override { return Role::Graphic; }
  void onPooled() override { built_ = look_; }
  void onReuse() override {
    UiBehaviour::onReuse();
    look_ = built_;
  }

 protected:
  explicit Graphic(bool raycastTargetByDefault) { look_.raycastTarget = raycastTargetByDefault; }

 private:
  struct Look {
    glm::vec4 color{1.0f};
    glm::vec4 tint{1.0f};
    bool raycastTarget = false;
  };
  Look look_;
  Look built_;  // as a pooled element was built
};

}  // namespace eng::ui
