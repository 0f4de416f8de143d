// Image elements: a coloured (optionally textured) rectangle with rounded corners and a fill
// amount — horizontal or vertical bars (the level progress) and a radial fill that starts at
// 12 o'clock (the revive countdown).
#pragma once
#include "engine/render/image.h"
#include "engine/ui/graphic.h"

namespace eng::ui {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Horizontal: Start = from the left, End = from the right. Vertical: Start = from the bottom,
// End = from the top. Radial fills always start at the top.
enum class FillOrigin { Start, End };

class Image : public Graphic {
 public:
  // Images stop pointer events unless asked otherwise.
  Image() : Graphic(true) {}

  // 0: plain colour.
  TextureId sprite() const { return sprite_; }
  void setSprite(TextureId texture) { sprite_ = texture; }
  // Part of the texture shown: (u0, v0, u1, v1), v0 at the picture's top edge.
  glm::vec4 uvRect() const { return uvRect_; }
  void setUvRect(glm::vec4 uv) { uvRect_ = uv; }

  // Canvas units; clamped to half the shorter side (a pill or a circle).
  float cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(float radius) { cornerRadius_ = radius; }
  int cornerSegments() const { return cornerSegments_; }
  void setCornerSegments(int n) { cornerSegments_ = n; }

  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m) { fillMethod_ = m; }
  FillOrigin fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(FillOrigin o) { fillOrigin_ = o; }
  // 0..1 (clamped when drawn); ignored by FillMethod::None.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount) { fillAmount_ = amount; }
  // Radial fills: clockwise on screen (the default) or counter-clockwise.
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool cw) { fillClockwise_ = cw; }

  void draw(DrawContext& ctx) override;

 private:
  TextureId sprite_ = 0;
  glm::vec4 uvRect_{0, 0, 1, 1};
  float cornerRadius_ = 0;
  int cornerSegments_ = 8;
  FillMethod fillMethod_ = FillMethod::None;
  FillOrigin fillOrigin_ = FillOrigin::Start;
  float fillAmount_ = 1;
  bool fillClockwise_ = true;
};

}  // namespace eng::ui
