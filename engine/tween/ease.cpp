// Easing curves: progress in [0, 1] mapped to eased progress.
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/tween/tween.h"

namespace eng {

namespace {
constexpr float kBack = 1.70158f;  // the usual overshoot (about 10 %)
constexpr float kBackInOut = kBack * 1.525f;
}  // namespace

float evaluateEase(Ease ease, float t) {
  // Pinned ends, so a finished tween lands exactly on its target whatever the rounding inside.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  const float halfPi = glm::half_pi<float>();
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad: {
      if (t < 0.5f) return 2.0f * t * t;
      const float u = -2.0f * t + 2.0f;
      return 1.0f - u * u * 0.5f;
    }
    case Ease::InSine:
      return 1.0f - std::cos(t * halfPi);
    case Ease::OutSine:
      return std::sin(t * halfPi);
    case Ease::InOutSine:
      return -(std::cos(glm::pi<float>() * t) - 1.0f) * 0.5f;
    case Ease::InBack:
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      const float c = kBackInOut;
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return u * u * ((c + 1.0f) * u - c) * 0.5f;
      }
      const float u = 2.0f * t - 2.0f;
      return (u * u * ((c + 1.0f) * u + c) + 2.0f) * 0.5f;
    }
  }
  return t;
}

}  // namespace eng
