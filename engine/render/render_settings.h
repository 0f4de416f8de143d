// RenderSettings: scene-wide lighting values (the ambient light a colour theme sets). One per
// scene; without one the back-end uses these defaults.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/render_registry.h"

namespace eng {

class World;

class RenderSettings : public Component, public Registered<RenderSettings> {
 public:
  glm::vec4 ambientColor{1.0f};
  // How strongly the ambient colour lights surfaces the main light does not reach (0..1).
  float ambientIntensity = 0.55f;

  static RenderSettings* find(const World& world);

  void onCreate() override { enlist(); }
  void onDestroy() override { unlist(); }
};

}  // namespace eng
