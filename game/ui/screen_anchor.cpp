// ScreenAnchor: the camera's projection at a fixed depth is affine in the offsets along its
// right and up axes, so three projected points give the exact world point under a pixel.
#include "game/ui/screen_anchor.h"

#include "engine/render/camera.h"

namespace rf {

void ScreenAnchor::Place() {
  eng::ui::UiRect* r = target.get();
  eng::Camera* cam = eng::Camera::main(world());
  if (!r || !cam) return;
  const glm::vec2 window = glm::max(world().input().windowSize(), glm::vec2(1.0f));
  const glm::vec2 pixel = r->screenCenter();
  const eng::Transform& ct = cam->transform();
  const glm::vec3 centre = ct.position() + ct.forward() * distance;
  const glm::vec3 right = ct.right(), up = ct.up();
  const glm::vec2 p0 = glm::vec2(cam->worldToScreen(centre, window));
  const glm::vec2 px = glm::vec2(cam->worldToScreen(centre + right, window)) - p0;
  const glm::vec2 py = glm::vec2(cam->worldToScreen(centre + up, window)) - p0;
  const float det = px.x * py.y - px.y * py.x;
  if (det == 0.0f) return;
  const glm::vec2 d = pixel - p0;
  const float a = (d.x * py.y - d.y * py.x) / det;
  const float b = (px.x * d.y - px.y * d.x) / det;
  transform().setPosition(centre + right * a + up * b);
}

}  // namespace rf
