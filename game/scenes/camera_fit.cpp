// CameraFit: the horizontal field of view held, the vertical one worked out from it.
#include "game/scenes/camera_fit.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/render/camera.h"
#include "engine/shake/shake.h"

namespace rf {

float CameraFit::FieldOfViewFor(float aspect) const {
  if (!(aspect > 0)) return referenceFieldOfView;
  // Held to a landscape window's width, the tower would fill it several times over in height.
  aspect = std::min(aspect, kWidestFitAspect);
  const float halfWidth = std::tan(glm::radians(referenceFieldOfView) * 0.5f) * kReferenceAspect;
  return glm::degrees(2.0f * std::atan(halfWidth / aspect));
}

void CameraFit::Fit() {
  auto* cam = gameObject().getComponent<eng::Camera>();
  const glm::vec2 window = world().input().windowSize();
  const eng::Insets in = world().input().safeInsets();
  if (!cam || window.x <= 0 || window.y <= 0 || (window == fittedTo_ && in == fittedInsets_)) return;
  fittedTo_ = window;
  fittedInsets_ = in;
  const glm::vec2 safe = glm::max(window - glm::vec2(in.left + in.right, in.top + in.bottom), glm::vec2(1));
  eng::Transform& t = transform();
  auto* shaker = gameObject().getComponent<eng::CameraShaker>();
  if (!based_) {
    based_ = true;
    baseEuler_ = t.localEulerAngles();
  }
  // Framed for the safe area; the window's field of view reaches past it to the edges, and the
  // lens shift puts the picture's centre in the safe area's.
  const float fov = FieldOfViewFor(safe.x / safe.y);
  cam->fieldOfView = glm::degrees(2.0f * std::atan(std::tan(glm::radians(fov) * 0.5f) * window.y / safe.y));
  cam->lensShift = {(in.left + safe.x * 0.5f) / window.x * 2.0f - 1.0f,
                    1.0f - (in.top + safe.y * 0.5f) / window.y * 2.0f};
  // The focus's angle above the scene's aim; the tilt puts it where the reference shows it.
  const glm::quat base = eng::Transform::fromEuler(baseEuler_);
  const glm::vec3 d = glm::normalize(focus - t.position());
  const float above = std::asin(std::clamp(glm::dot(d, base * glm::vec3(0, 1, 0)), -1.0f, 1.0f));
  const float scale = std::tan(glm::radians(fov) * 0.5f) / std::tan(glm::radians(referenceFieldOfView) * 0.5f);
  const float tilt = above - std::atan(std::tan(above) * scale);
  const glm::quat aim = eng::Transform::fromEuler(baseEuler_ - glm::vec3(glm::degrees(tilt), 0, 0));
  // A shake moves the camera off its rest: the aim is that rest (a calm shaker leaves the
  // camera where it is put).
  if (shaker) shaker->setRestRotation(aim);
  t.setLocalRotation(aim);
}

}  // namespace rf
