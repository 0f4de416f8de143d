// CameraFit: the horizontal field of view held, the vertical one worked out from it.
#include "game/scenes/camera_fit.h"

#include <cmath>
#include <glm/glm.hpp>

#include "engine/render/camera.h"

namespace rf {

float CameraFit::FieldOfViewFor(float aspect) const {
  if (!(aspect > 0)) return referenceFieldOfView;
  const float halfWidth = std::tan(glm::radians(referenceFieldOfView) * 0.5f) * kReferenceAspect;
  return glm::degrees(2.0f * std::atan(halfWidth / aspect));
}

void CameraFit::Fit() {
  auto* cam = gameObject().getComponent<eng::Camera>();
  const glm::vec2 window = world().input().windowSize();
  if (!cam || window.x <= 0 || window.y <= 0) return;
  cam->fieldOfView = FieldOfViewFor(window.x / window.y);
}

}  // namespace rf
