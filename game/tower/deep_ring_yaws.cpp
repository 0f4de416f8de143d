// Classes of a deep ring's faces by how far round from the camera they can show.
#include "game/tower/deep_ring_yaws.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/yaw_sectors.h"
#include "game/tower/covered_top.h"

namespace rf {

namespace {
// The outer wall and the rim the gap above shows are seen only while they face the camera,
// which the wall's radius fixes; a little more for the rim's chorded inner edge.
float OuterBand(float outerRadius) { return outerRadius - kSeenRim - 0.03f; }
}  // namespace

eng::YawSortedPart SortDeepRingPart(const eng::Mesh& placed, float outerRadius) {
  const float band = OuterBand(outerRadius);
  // Each vertex's side of the band once; the sort hands over corners of the mesh's own vertices.
  const std::vector<eng::MeshVertex>& vs = placed.vertices();
  thread_local std::vector<std::uint8_t> outer;  // kept from part to part
  outer.resize(vs.size());
  // Squared, not by hypot for every vertex: 2 past the band, 1 within the cut, 0 between.
  const float band2 = band * band, cut2 = kDeepRingCut * kDeepRingCut * 1.0001f;
  for (std::size_t i = 0; i < vs.size(); ++i) {
    const float r2 = vs[i].position.x * vs[i].position.x + vs[i].position.z * vs[i].position.z;
    outer[i] = r2 >= band2 ? 2 : r2 <= cut2 ? 1 : 0;
  }
  auto at = [&](const eng::MeshVertex& v) { return outer[static_cast<std::size_t>(&v - vs.data())]; };
  return eng::sortPartByYaw(placed, 3,
                            [&](const eng::MeshVertex& a, const eng::MeshVertex& b, const eng::MeshVertex& c) {
                              if (at(a) == 2 && at(b) == 2 && at(c) == 2) return 0;
                              return at(a) == 1 && at(b) == 1 && at(c) == 1 ? 1 : 2;
                            });
}

eng::Mesh JoinDeepRing(std::span<const eng::YawSortedPart* const> parts, float outerRadius, bool seenFromAbove) {
  // Everything further in than the band (tops under glass, cut faces, the pole) shows only
  // through glass: a view down through one or two see-through rings runs on at most about 0.6
  // sideways before it meets a top, some 20 degrees round the rings' edge.
  // Seen from above, down glass stacked over glass, they show from any yaw.
  const eng::YawClass further{outerRadius, seenFromAbove ? 180.0f : 25.0f};
  const std::array<eng::YawClass, 3> classes{{{OuterBand(outerRadius), 3.0f}, further, further}};
  return eng::joinSortedByYaw(parts, classes);
}

eng::Mesh PoleBehindGlass(const eng::Mesh& pole, std::span<const eng::MeshPart> glass) {
  constexpr float kAxis = 0.05f;   // nearer the axis a point has no telling yaw
  constexpr float kMargin = 2.0f;  // degrees, for the cut faces' own thickness on screen
  struct Stretch {
    float centre, half;
  };
  std::vector<Stretch> seen;
  for (const eng::MeshPart& g : glass) {
    if (!g.mesh || g.mesh->vertices().empty()) continue;
    glm::vec3 sum(0.0f);
    for (const eng::MeshVertex& v : g.mesh->vertices()) sum += glm::vec3(g.transform * glm::vec4(v.position, 1.0f));
    const float centre = eng::yawOf(sum);
    float half = 0;
    for (const eng::MeshVertex& v : g.mesh->vertices()) {
      const glm::vec3 p(g.transform * glm::vec4(v.position, 1.0f));
      if (std::hypot(p.x, p.z) > kAxis) half = std::max(half, std::abs(eng::wrapDegrees(eng::yawOf(p) - centre)));
    }
    seen.push_back({centre, half + kMargin});
  }
  const auto& v = pole.vertices();
  const auto& ix = pole.indices();
  // Whether each vertex lies on the axis or behind some glass, worked out once per vertex.
  std::vector<std::uint8_t> shows(v.size(), 0);
  for (std::size_t i = 0; i < v.size(); ++i) {
    const glm::vec3& p = v[i].position;
    bool keep = std::hypot(p.x, p.z) <= kAxis;
    const float yaw = eng::yawOf(p);
    for (const Stretch& s : seen)
      if (std::abs(eng::wrapDegrees(yaw - s.centre)) <= s.half) keep = true;
    shows[i] = keep;
  }
  std::vector<std::uint32_t> kept;
  for (std::size_t t = 0; t + 2 < ix.size(); t += 3) {
    const bool keep = shows[ix[t]] || shows[ix[t + 1]] || shows[ix[t + 2]];
    if (keep)
      kept.insert(kept.end(), ix.begin() + static_cast<std::ptrdiff_t>(t),
                  ix.begin() + static_cast<std::ptrdiff_t>(t + 3));
  }
  return eng::Mesh(std::vector<eng::MeshVertex>(v), std::move(kept));
}

}  // namespace rf
