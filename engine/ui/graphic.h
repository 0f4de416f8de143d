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
  const glm::vec4& color() const { return color_; }
  void setColor(const glm::vec4& c) { color_ = c; }
  float alpha() const { return color_.a; }
  void setAlpha(float a) { color_.a = a; }

  // Hit by pointer events (and so hides what lies beneath from them).
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }

  // Multiplies the colour when drawn; buttons and toggles show their state with it.
  const glm::vec4& tint() const { return tint_; }
  void setTint(const glm::vec4& t) { tint_ = t; }
  glm::vec4 drawColor() const { return color_ * tint_; }

  virtual void draw(DrawContext& ctx) = 0;
  Role role() const override { return Role::Graphic; }

 protected:
  explicit Graphic(bool raycastTargetByDefault) : raycastTarget_(raycastTargetByDefault) {}

 private:
  glm::vec4 color_{1.0f};
  glm::vec4 tint_{1.0f};
  bool raycastTarget_;
};

}  // namespace eng::ui
