// Padlock geometry: body, rim and shackle.
#include "game/scenes/padlock.h"

#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_renderer.h"
#include "game/scenes/palette.h"

namespace rf {

eng::GameObject& BuildPadlock(eng::World& w, eng::Transform& parent, glm::vec3 size) {
  auto& cache = eng::MeshCache::instance();
  eng::GameObject& lock = w.createObject("Padlock", &parent);
  lock.addComponent<eng::MeshRenderer>(cache.box({.size = size}), palette::Padlock());
  // The rim stands out around the body and is thinner, so the body shows through both faces.
  eng::GameObject& rim = w.createObject("Rim", &lock.transform());
  rim.addComponent<eng::MeshRenderer>(cache.box({.size = {size.x * 1.32f, size.y * 1.32f, size.z * 0.6f}}),
                                      palette::PadlockRim());
  // The shackle: a half ring standing on the body's top.
  eng::GameObject& shackle = w.createObject("Shackle", &lock.transform());
  shackle.transform().setLocalPosition({0, size.y * 0.62f, 0});
  shackle.transform().setLocalEulerAngles({-90, 0, 0});
  const float r = size.x * 0.36f;
  shackle.addComponent<eng::MeshRenderer>(cache.arcPrism({.innerRadius = r * 0.62f,
                                                          .outerRadius = r,
                                                          .startAngle = -90,
                                                          .span = 180,
                                                          .thickness = size.z * 0.5f,
                                                          .segmentsPerDegree = 0.1f}),
                                          palette::PadlockRim());
  return lock;
}

}  // namespace rf
