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
  TextureId sprite() const { return in_.sprite; }
  void setSprite(TextureId texture) { in_.sprite = texture; }
  // Part of the texture shown: (u0, v0, u1, v1), v0 at the picture's top edge.
  glm::vec4 uvRect() const { return in_.uvRect; }
  void setUvRect(glm::vec4 uv) { in_.uvRect = uv; }

  // Canvas units; clamped to half the shorter side (a pill or a circle).
  float cornerRadius() const { return in_.cornerRadius; }
  void setCornerRadius(float radius) { in_.cornerRadius = radius; }
  int cornerSegments() const { return in_.cornerSegments; }
  void setCornerSegments(int n) { in_.cornerSegments = n; }

  FillMethod fillMethod() const { return in_.fillMethod; }
  void setFillMethod(FillMethod m) { in_.fillMethod = m; }
  FillOrigin fillOrigin() const { return in_.fillOrigin; }
  void setFillOrigin(FillOrigin o) { in_.fillOrigin = o; }
  // 0..1 (clamped when drawn); ignored by FillMethod::None.
  float fillAmount() const { return in_.fillAmount; }
  void setFillAmount(float amount) { in_.fillAmount = amount; }
  // Radial fills: clockwise on screen (the default) or counter-clockwise.
  bool fillClockwise() const { return in_.fillClockwise; }
  void setFillClockwise(bool cw) { in_.fillClockwise = cw; }

  void draw(DrawContext& ctx) override;
  void onPooled() override {
    Graphic::onPooled();
    built_ = in_;
  }
  void onReuse() override {
    Graphic::onReuse();
    in_ = built_;
  }

 private:
  struct Settings {
    TextureId sprite = 0;
    glm::vec4 uvRect{0, 0, 1, 1};
    float cornerRadius = 0;
    int cornerSegments = 8;
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Start;
    float fillAmount = 1;
    bool fillClockwise = true;
  };
  Settings in_;
  Settings built_;  // as a pooled element was built
};

}  // namespace eng::ui
