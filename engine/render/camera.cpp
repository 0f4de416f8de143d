// Camera matrices in the world's left-handed convention.
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {

// Turns a camera's transform and lens fields into matrices, projects points through them, and
// picks a world's active camera of greatest depth.
glm::mat4 Camera::view() const {
  const Transform& t = transform();
  const glm::vec3 eye = t.position();
  return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projection(float aspect) const {
  const glm::mat4 p = glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearClip, farClip);
  // Translating after the projection adds lensShift times w, which the perspective divide turns
  // into a constant shift: x = 0.5 moves the picture a quarter of the viewport's width.
  return glm::translate(glm::mat4(1.0f), glm::vec3(lensShift, 0.0f)) * p;
}

glm::vec3 Camera::worldToScreen(const glm::vec3& world, glm::vec2 viewportPx) const {
  const glm::vec4 viewPos = view() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projection(viewportPx.x / viewportPx.y) * viewPos;
  // Keeps the divide finite in the camera's own plane; points behind keep their negative w, so
  // their x and y come out mirrored.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  const glm::vec2 ndc(clip.x / w, clip.y / w);
  return {(ndc.x * 0.5f + 0.5f) * viewportPx.x, (0.5f - ndc.y * 0.5f) * viewportPx.y, viewPos.z};
}

Camera* Camera::main(const World& world) {
  Camera* best = nullptr;
  for (Camera* c : all()) {
    if (&c->world() != &world || !c->isActiveAndEnabled()) continue;
    // Strictly greater, so on equal depth the camera found first stays.
    if (!best || c->depth > best->depth) best = c;
  }
  return best;
}

}  // namespace eng
