// Camera: a perspective view along its transform's forward (+z). Left-handed like the world:
// x right, y up, z away from the camera. The back-end draws through the camera of highest
// `depth` that is active.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/render_registry.h"

namespace eng {

class World;

class Camera : public Component, public Registered<Camera> {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.1f;      // world units
  float farClip = 100.0f;     // world units
  int depth = 0;
  // Moves the picture's centre off the viewport's, in shares of its half-width and half-height
  // (x right, y up): a view framed for part of the window (the part a phone's notch leaves).
  glm::vec2 lensShift{0};

  glm::mat4 view() const;
  // `aspect` = width / height of the viewport.
  glm::mat4 projection(float aspect) const;
  // World point to viewport pixels (origin top-left) in x, y; z is the distance in front of
  // the camera along its forward (negative behind it).
  glm::vec3 worldToScreen(const glm::vec3& world, glm::vec2 viewportPx) const;

  // The active camera of `world` that the back-end would use, or nullptr.
  static Camera* main(const World& world);

  void onCreate() override { enlist(); }
  void onDestroy() override { unlist(); }
};

}  // namespace eng
