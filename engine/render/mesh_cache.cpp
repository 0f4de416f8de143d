// Mesh cache lookups.
#include "engine/render/mesh_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace eng {

MeshCache& MeshCache::instance() {
  static MeshCache cache;
  return cache;
}

std::size_t MeshCache::KeyHash::operator()(const Key& k) const {
  std::uint64_t h = 1469598103934665603ull ^ static_cast<std::uint64_t>(k.shape);
  for (float v : k.values) {
    // Equal keys hash alike: -0 and 0 compare equal, so both hash as 0.
    // memcpy, not std::bit_cast: the browser build's C++ library has none.
    const float value = v + 0.0f;
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    h ^= bits;
    h *= 1099511628211ull;
  }
  return static_cast<std::size_t>(h ^ (h >> 29));
}

template <class Build>
MeshPtr MeshCache::get(const Key& key, Build&& build) {
  auto it = meshes_.find(key);
  if (it != meshes_.end()) return it->second;
  MeshPtr mesh = std::make_shared<const Mesh>(build());
  meshes_.emplace(key, mesh);
  return mesh;
}

MeshPtr MeshCache::arcPrism(const ArcPrismDesc& d) {
  // A rim as wide as the ring or wider is the whole top, and open yaws matter only with a rim.
  const float rim = d.topRim >= std::abs(d.outerRadius - d.innerRadius) ? 0.0f : std::max(0.0f, d.topRim);
  const bool open = rim > 0.0f && d.topOpenSpan > 0.0f;
  return get({0,
              {d.innerRadius, d.outerRadius, d.startAngle, d.span, d.thickness, d.segmentsPerDegree,
               static_cast<float>(d.faces & kArcAllFaces), rim, open ? d.topOpenStart : 0.0f,
               open ? d.topOpenSpan : 0.0f, open ? std::max(0.0f, d.topOpenRim) : 0.0f, std::max(0.0f, d.radialCut)}},
             [&] { return buildArcPrism(d); });
}
MeshPtr MeshCache::cylinder(const CylinderDesc& d) {
  return get({1, {d.radius, d.height, static_cast<float>(d.segments), d.caps ? 1.0f : 0.0f, 0, 0, 0, 0, 0, 0, 0, 0}},
             [&] { return buildCylinder(d); });
}
MeshPtr MeshCache::sphere(const SphereDesc& d) {
  return get({2, {d.radius, static_cast<float>(d.segments), static_cast<float>(d.rings), 0, 0, 0, 0, 0, 0, 0, 0, 0}},
             [&] { return buildSphere(d); });
}
MeshPtr MeshCache::cone(const ConeDesc& d) {
  return get({3, {d.radius, d.height, static_cast<float>(d.segments), 0, 0, 0, 0, 0, 0, 0, 0, 0}},
             [&] { return buildCone(d); });
}
MeshPtr MeshCache::box(const BoxDesc& d) {
  return get({4, {d.size.x, d.size.y, d.size.z, 0, 0, 0, 0, 0, 0, 0, 0}}, [&] { return buildBox(d); });
}
MeshPtr MeshCache::quad(const QuadDesc& d) {
  return get({5, {d.size.x, d.size.y, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, [&] { return buildQuad(d); });
}

}  // namespace eng
