// Rotation helpers shared by the turning parts of the tower.
#pragma once
#include <algorithm>
#include <glm/gtc/quaternion.hpp>

namespace rf {

// Normalised linear interpolation along the shorter way; t is clamped to [0, 1].
inline glm::quat NormalizedLerp(const glm::quat& a, glm::quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(
      glm::quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

}  // namespace rf
