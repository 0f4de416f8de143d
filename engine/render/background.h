// Background: what fills the screen behind the scene — a picture scaled to cover the
// viewport, or a vertical gradient of two colours.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/image.h"
#include "engine/render/render_registry.h"

namespace eng {

class World;

class Background : public Component, public Registered<Background> {
 public:
  TextureId texture = 0;  // 0 = gradient
  glm::vec4 tint{1.0f};   // multiplies the picture
  glm::vec4 top{0.55f, 0.78f, 0.96f, 1.0f};
  glm::vec4 bottom{0.93f, 0.88f, 0.98f, 1.0f};

  static Background* find(const World& world);

  void onCreate() override { enlist(); }
  void onDestroy() override { unlist(); }
};

}  // namespace eng
