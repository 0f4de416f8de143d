// Sorting a mesh's triangles by yaw, and picking the stretch an eye can see.
#include "engine/render/yaw_sectors.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/render/yaw_sorted_parts.h"

namespace eng {

namespace {
constexpr float kSectorDegrees = 360.0f / YawSectors::kSectors;
}  // namespace

float wrapDegrees(float d) {
  // Differences of two yaws need no fmod: within 720 the one step is exact (Sterbenz).
  if (!(std::abs(d) <= 720.0f)) d = std::fmod(d, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

float yawOf(const glm::vec3& p) {
  // atan2(x, z) from a polynomial on one octant, good to 1e-4 degrees: a mesh sorted by yaw
  // asks once for each vertex and each triangle, and atan2f costs several times as much.
  const float ax = std::abs(p.x), az = std::abs(p.z);
  const float hi = std::max(ax, az);
  if (!(hi > 0.0f)) return 0.0f;
  const float t = std::min(ax, az) / hi, t2 = t * t;
  float a =
      t * (0.99997726f +
           t2 * (-0.33262347f + t2 * (0.19354346f + t2 * (-0.11643287f + t2 * (0.05265332f + t2 * -0.01172120f)))));
  constexpr float kHalfPi = 1.57079632679f, kPi = 3.14159265359f;
  if (ax > az) a = kHalfPi - a;
  if (p.z < 0.0f) a = kPi - a;
  const float y = glm::degrees(a);
  return p.x < 0.0f && y > 0.0f ? 360.0f - y : y;
}

int YawSectors::visible(const glm::vec3& localEye, std::span<IndexRange, kMaxGroups> out) const {
  const float distance = std::hypot(localEye.x, localEye.z);
  const float eyeYaw = yawOf(localEye);
  int n = 0;
  for (int g = 0; g < groupCount; ++g) {
    const Group& group = groups[g];
    const std::uint32_t total = group.start[kSectors];
    if (total == 0) continue;
    // From inside the wall's radius every yaw can face the eye.
    const float facing = distance > group.yaw.radius ? glm::degrees(std::acos(group.yaw.radius / distance)) : 180.0f;
    const float reach = facing + group.yaw.margin + group.halfSpan;
    if (group.always || reach >= 180.0f) {
      out[n++] = {group.first, total};
      continue;
    }
    const int k0 = static_cast<int>(std::floor((eyeYaw - reach) / kSectorDegrees));
    const int k1 = static_cast<int>(std::floor((eyeYaw + reach) / kSectorDegrees));
    const int count = std::min(kSectors, k1 - k0 + 1);
    const int s0 = ((k0 % kSectors) + kSectors) % kSectors;
    const std::uint32_t begin = group.start[s0];
    const std::uint32_t end =
        s0 + count <= kSectors ? group.start[s0 + count] : total + group.start[s0 + count - kSectors];
    if (end > begin) out[n++] = {group.first + begin, end - begin};
  }
  return n;
}

Mesh sortByYaw(const Mesh& mesh, std::span<const YawClass> classes, const TriangleClassifier& classOf) {
  assert(!mesh.yawSectors() && "a mesh is sorted once");
  const YawSortedPart part = sortPartByYaw(mesh, static_cast<int>(classes.size()), classOf);
  const YawSortedPart* parts[] = {&part};
  return joinSortedByYaw(parts, classes);
}

}  // namespace eng
