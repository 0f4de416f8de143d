// Sorting a mesh's triangles by yaw, and picking the stretch an eye can see.
#include "engine/render/yaw_sectors.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <vector>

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
  assert(classes.size() + 1 <= static_cast<std::size_t>(YawSectors::kMaxGroups));
  const auto& v = mesh.vertices();
  const auto& ix = mesh.indices();
  struct Placed {
    int group;
    int sector;
    std::uint32_t triangle;
  };
  std::vector<Placed> placed;
  placed.reserve(ix.size() / 3);
  auto sectors = std::make_unique<YawSectors>();
  const int wide = static_cast<int>(classes.size());  // the group of triangles drawn always
  sectors->groupCount = wide + 1;
  for (int g = 0; g < wide; ++g) sectors->groups[g].yaw = classes[g];
  sectors->groups[wide].always = true;
  // Each vertex's yaw once, not once for every triangle it is a corner of; a vertex on the axis
  // has every yaw (negative here).
  std::vector<float> vertexYaw(v.size());
  for (std::size_t i = 0; i < v.size(); ++i)
    vertexYaw[i] = std::hypot(v[i].position.x, v[i].position.z) < 1e-4f ? -1.0f : yawOf(v[i].position);
  for (std::size_t t = 0; t + 2 < ix.size(); t += 3) {
    const MeshVertex* corner[3] = {&v[ix[t]], &v[ix[t + 1]], &v[ix[t + 2]]};
    int group = std::clamp(classOf(*corner[0], *corner[1], *corner[2]), 0, wide - 1);
    const glm::vec3 centre = (corner[0]->position + corner[1]->position + corner[2]->position) / 3.0f;
    const float yaw = yawOf(centre);
    float halfSpan = 0;
    for (int k = 0; k < 3; ++k) {
      const float cy = vertexYaw[ix[t + k]];
      halfSpan = std::max(halfSpan, cy < 0 ? 180.0f : std::abs(wrapDegrees(cy - yaw)));
    }
    if (std::hypot(centre.x, centre.z) < 1e-4f) halfSpan = 180.0f;
    if (halfSpan > YawSectors::kMaxHalfSpan)
      group = wide;
    else
      sectors->groups[group].halfSpan = std::max(sectors->groups[group].halfSpan, halfSpan);
    const int sector = std::min(YawSectors::kSectors - 1, static_cast<int>(yaw / kSectorDegrees));
    placed.push_back({group, group == wide ? 0 : sector, static_cast<std::uint32_t>(t)});
  }
  {
    // Stable, by group then sector: a counting sort over the few buckets there are.
    const std::size_t buckets = static_cast<std::size_t>(wide + 1) * YawSectors::kSectors;
    std::vector<std::uint32_t> first(buckets + 1, 0);
    auto bucket = [](const Placed& p) {
      return static_cast<std::size_t>(p.group) * YawSectors::kSectors + static_cast<std::size_t>(p.sector);
    };
    for (const Placed& p : placed) ++first[bucket(p) + 1];
    for (std::size_t b = 0; b < buckets; ++b) first[b + 1] += first[b];
    std::vector<Placed> sorted(placed.size());
    for (const Placed& p : placed) sorted[first[bucket(p)]++] = p;
    placed.swap(sorted);
  }
  std::vector<std::uint32_t>& indices = sectors->drawIndices;
  indices.reserve(ix.size() * 2);
  std::size_t at = 0;
  for (int g = 0; g <= wide; ++g) {
    YawSectors::Group& group = sectors->groups[g];
    group.first = static_cast<std::uint32_t>(indices.size());
    const std::size_t from = at;
    for (int s = 0; s < YawSectors::kSectors; ++s) {
      group.start[s] = static_cast<std::uint32_t>(indices.size()) - group.first;
      for (; at < placed.size() && placed[at].group == g && placed[at].sector == s; ++at)
        for (int k = 0; k < 3; ++k) indices.push_back(ix[placed[at].triangle + k]);
    }
    group.start[YawSectors::kSectors] = static_cast<std::uint32_t>(indices.size()) - group.first;
    // The second copy, so a stretch past 360 degrees reads on without a break.
    if (!group.always)
      for (std::size_t p = from; p < at; ++p)
        for (int k = 0; k < 3; ++k) indices.push_back(ix[placed[p].triangle + k]);
  }
  std::vector<std::uint32_t> once;
  once.reserve(ix.size());
  for (const Placed& p : placed)
    for (int k = 0; k < 3; ++k) once.push_back(ix[p.triangle + k]);
  return Mesh(std::vector<MeshVertex>(v), std::move(once), std::unique_ptr<const YawSectors>(std::move(sectors)));
}

}  // namespace eng
