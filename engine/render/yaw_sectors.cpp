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
  d = std::fmod(d, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

float yawOf(const glm::vec3& p) {
  const float y = glm::degrees(std::atan2(p.x, p.z));
  return y < 0 ? y + 360.0f : y;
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
