// DirectionalLight: the scene's main light, shining along its transform's forward.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/render_registry.h"

namespace eng {

class World;

class DirectionalLight : public Component, public Registered<DirectionalLight> {
 public:
  glm::vec4 color{1.0f};
  float intensity = 1.0f;

  // Unit direction the light travels in, world space.
  glm::vec3 direction() const;

  // The first active light of `world`, or nullptr (the back-end then lights from above).
  static DirectionalLight* main(const World& world);

  void onCreate() override { enlist(); }
  void onDestroy() override { unlist(); }
};

}  // namespace eng
