// Classes of a deep ring's faces by how far round from the camera they can show.
#include "game/tower/deep_ring_yaws.h"

#include <array>
#include <cmath>

#include "engine/render/yaw_sectors.h"
#include "game/tower/covered_top.h"

namespace rf {

eng::Mesh SortDeepRingByYaw(const eng::Mesh& joined, float outerRadius) {
  // The outer wall and the rim the gap above shows are seen only while they face the camera,
  // which the wall's radius fixes; a little more for the rim's chorded inner edge.
  const float band = outerRadius - kSeenRim - 0.03f;
  // Everything further in (tops under glass, cut faces, the pole) shows only through glass: a
  // view down through one or two see-through rings runs on at most about 0.6 sideways before
  // it meets a top, some 20 degrees round the rings' edge.
  const std::array<eng::YawClass, 2> classes{{{band, 3.0f}, {outerRadius, 25.0f}}};
  auto radius = [](const eng::MeshVertex& v) { return std::hypot(v.position.x, v.position.z); };
  return eng::sortByYaw(joined, classes,
                        [&](const eng::MeshVertex& a, const eng::MeshVertex& b, const eng::MeshVertex& c) {
                          return radius(a) >= band && radius(b) >= band && radius(c) >= band ? 0 : 1;
                        });
}

}  // namespace rf
