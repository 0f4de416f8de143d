// Canvas scaling and registration with the UiSystem.
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace eng::ui {

namespace {
glm::vec2 atLeastOne(glm::vec2 v) { return glm::max(v, glm::vec2(1.0f)); }
}  // namespace

float Canvas::scaleFactor(glm::vec2 windowPixels, const Insets& insets) const {
  const glm::vec2 w = atLeastOne(windowPixels);
  const Insets in = in_.fitsSafeArea ? fitInsets(insets, w) : Insets{};
  const glm::vec2 safe = atLeastOne(w - glm::vec2(in.left + in.right, in.top + in.bottom));
  const glm::vec2 ref = atLeastOne(in_.reference);
  const glm::vec2 ratio = safe / ref;
  switch (in_.mode) {
    case CanvasScaleMode::Expand:
      return std::min(ratio.x, ratio.y);
    case CanvasScaleMode::MatchWidthOrHeight: {
      const float m = std::clamp(in_.match, 0.0f, 1.0f);
      return std::exp2(std::log2(ratio.x) * (1.0f - m) + std::log2(ratio.y) * m);
    }
    case CanvasScaleMode::ConstantPixelSize:
      return in_.constantScale > 0 ? in_.constantScale : 1.0f;
  }
  return 1.0f;
}

glm::vec2 Canvas::canvasSize(glm::vec2 windowPixels, const Insets& insets) const {
  return atLeastOne(windowPixels) / scaleFactor(windowPixels, insets);
}

Affine2 Canvas::canvasToWindow(glm::vec2 windowPixels, const Insets& insets) const {
  const float s = scaleFactor(windowPixels, insets);
  return Affine2{{s, 0}, {0, -s}, {0, std::max(windowPixels.y, 1.0f)}};
}

Rect Canvas::safeRect(glm::vec2 windowPixels, const Insets& insets) const {
  const glm::vec2 size = canvasSize(windowPixels, insets);
  if (!in_.fitsSafeArea) return {{0, 0}, size};
  const Insets in = fitInsets(insets, atLeastOne(windowPixels));
  const float s = scaleFactor(windowPixels, insets);
  return {glm::vec2(in.left, in.bottom) / s, size - glm::vec2(in.right, in.top) / s};
}

void Canvas::onCreate() {
  UiBehaviour::onCreate();
  if (auto* ui = world().system<UiSystem>()) {
    ui->registerCanvas(*this);
  } else {
    log::error("ui: canvas \"" + gameObject().name() +
               "\" was created in a world without a UiSystem; it is neither drawn nor clickable");
  }
}

void Canvas::onDestroy() {
  if (system_) system_->unregisterCanvas(*this);
  UiBehaviour::onDestroy();
}

}  // namespace eng::ui
