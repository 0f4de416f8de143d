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

YawSectors::Masks YawSectors::facing(const glm::vec3& localEye) const {
  const float distance = std::hypot(localEye.x, localEye.z);
  const float eyeYaw = yawOf(localEye);
  Masks mask{};
  for (int g = 0; g < groupCount; ++g) {
    const Group& group = groups[static_cast<std::size_t>(g)];
    // From inside the wall's radius every yaw can face the eye.
    const float facing = distance > group.yaw.radius ? glm::degrees(std::acos(group.yaw.radius / distance)) : 180.0f;
    const float reach = facing + group.yaw.margin + group.halfSpan;
    if (group.always || reach >= 180.0f) {
      mask[static_cast<std::size_t>(g)] = ~0u;
      continue;
    }
    const int k0 = static_cast<int>(std::floor((eyeYaw - reach) / kSectorDegrees));
    const int k1 = static_cast<int>(std::floor((eyeYaw + reach) / kSectorDegrees));
    const int count = std::min(kSectors, k1 - k0 + 1);
    const int s0 = ((k0 % kSectors) + kSectors) % kSectors;
    const std::uint64_t run = count >= kSectors ? ~0ull : ((1ull << count) - 1) << s0;
    mask[static_cast<std::size_t>(g)] = static_cast<std::uint32_t>(run | run >> kSectors);
  }
  return mask;
}

int YawSectors::ranges(const Masks& shown, std::span<IndexRange, kMaxRanges> out) const {
  static_assert(kSectors == 32, "a sector a bit");
  int n = 0;
  for (int g = 0; g < groupCount; ++g) {
    const Group& group = groups[static_cast<std::size_t>(g)];
    const std::uint32_t total = group.start[kSectors];
    const std::uint32_t mask = shown[static_cast<std::size_t>(g)];
    if (total == 0 || mask == 0) continue;
    if (group.always || mask == ~0u) {
      out[static_cast<std::size_t>(n++)] = {group.first, total};
      continue;
    }
    // From the first sector after one left out, so a run over sector 0 stays one run.
    int from = 0;
    while (mask >> from & 1u) ++from;
    from = (from + 1) % kSectors;
    auto offset = [&](int s) {
      return s < kSectors ? group.start[static_cast<std::size_t>(s)]
                          : total + group.start[static_cast<std::size_t>(s - kSectors)];
    };
    for (int s = from; s < from + kSectors;) {
      if (!(mask >> (s % kSectors) & 1u)) {
        ++s;
        continue;
      }
      int e = s + 1;
      while (e < from + kSectors && mask >> (e % kSectors) & 1u) ++e;
      const std::uint32_t begin = offset(s), end = offset(e);
      s = e;
      if (end == begin) continue;
      IndexRange* last = n > 0 ? &out[static_cast<std::size_t>(n - 1)] : nullptr;
      // Runs with nothing between them go as one, as do a group's last runs once only the
      // room the groups after it need is left (each gets one range at least).
      const bool sameGroup = last && last->first >= group.first;
      const bool full = n >= kMaxRanges - (groupCount - 1 - g);
      if (sameGroup && (last->first + last->count == group.first + begin || full)) {
        last->count = group.first + end - last->first;
        continue;
      }
      out[static_cast<std::size_t>(n++)] = {group.first + begin, end - begin};
    }
  }
  return n;
}

void SectorBounds::add(const SectorBounds& b) {
  if (b.empty()) return;
  if (empty()) {
    *this = b;
    return;
  }
  yawLo = std::min(yawLo, b.yawLo);
  yawHi = std::max(yawHi, b.yawHi);
  radiusLo = std::min(radiusLo, b.radiusLo);
  radiusHi = std::max(radiusHi, b.radiusHi);
  yLo = std::min(yLo, b.yLo);
  yHi = std::max(yHi, b.yHi);
}

namespace {
// Unit vectors every quarter of a degree round the axis, made once: a hull is asked for each
// frame for every sector in view, with no sine or cosine to work out.
constexpr int kSteps = 1440;
constexpr float kStepsPerDegree = kSteps / 360.0f;
const std::array<glm::vec2, kSteps>& UnitSteps() {
  static const std::array<glm::vec2, kSteps> table = [] {
    std::array<glm::vec2, kSteps> t{};
    for (int i = 0; i < kSteps; ++i) {
      const double a = glm::radians(static_cast<double>(i) / kStepsPerDegree);
      t[static_cast<std::size_t>(i)] = glm::vec2(static_cast<float>(std::sin(a)), static_cast<float>(std::cos(a)));
    }
    return t;
  }();
  return table;
}
}  // namespace

SectorHull sectorHull(const SectorBounds& b) {
  SectorHull h;
  h.yLo = b.yLo;
  h.yHi = b.yHi;
  if (b.empty() || !(b.yawHi - b.yawLo <= 150.0f) || !(b.radiusHi >= b.radiusLo)) return h;
  const std::array<glm::vec2, kSteps>& unit = UnitSteps();
  // Out to whole steps, so the corners only ever widen the span.
  const int lo = static_cast<int>(std::floor(b.yawLo * kStepsPerDegree));
  const int hi = static_cast<int>(std::ceil(b.yawHi * kStepsPerDegree));
  auto at = [&](int step) { return unit[static_cast<std::size_t>(((step % kSteps) + kSteps) % kSteps)]; };
  // Up to four chords of the outer arc, none wider than six degrees or so: their tangents meet
  // within 0.15 % of its radius outside it.
  const int chords = std::clamp((hi - lo + 23) / 24, 1, SectorHull::kMaxCorners - 4);
  h.corner[0] = at(lo) * b.radiusLo;
  h.corner[1] = at(lo) * b.radiusHi;
  int n = 2;
  for (int c = 0; c < chords; ++c) {
    // Where the tangents at a chord's ends meet: along their sum s, at radius / cos(half its
    // angle), which is 2 radius s / |s|^2.
    const glm::vec2 s = at(lo + (hi - lo) * c / chords) + at(lo + (hi - lo) * (c + 1) / chords);
    h.corner[static_cast<std::size_t>(n++)] = s * (2.0f * b.radiusHi / glm::dot(s, s));
  }
  h.corner[static_cast<std::size_t>(n++)] = at(hi) * b.radiusHi;
  h.corner[static_cast<std::size_t>(n++)] = at(hi) * b.radiusLo;
  h.corners = n;
  return h;
}

Mesh sortByYaw(const Mesh& mesh, std::span<const YawClass> classes, const TriangleClassifier& classOf) {
  assert(!mesh.yawSectors() && "a mesh is sorted once");
  const YawSortedPart part = sortPartByYaw(mesh, static_cast<int>(classes.size()), classOf);
  const YawSortedPart* parts[] = {&part};
  return joinSortedByYaw(parts, classes);
}

}  // namespace eng
