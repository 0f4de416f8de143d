// Meshes built round their local y axis (rings, a tower) with their triangles sorted by yaw,
// so a draw can leave out the stretch the eye cannot see: walls on the far side face away, and
// what lies on top there is hidden by what stands in front of it. A software rasteriser pays
// for every triangle it is sent, seen or not.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/render/mesh.h"

namespace eng {

// How far round from the eye a class of triangles can still show. A wall of `radius` faces an
// eye at distance d from the axis while its yaw lies within acos(radius / d) of the eye's;
// `margin` degrees more allow for whatever else lets the class be seen (say through glass).
struct YawClass {
  float radius = 0;
  float margin = 0;
};

struct IndexRange {
  std::uint32_t first = 0, count = 0;
};

struct YawSectors {
  static constexpr int kSectors = 32;
  static constexpr int kMaxGroups = 4;          // the classes, and one for triangles too wide to place
  static constexpr float kMaxHalfSpan = 30.0f;  // wider triangles are always drawn

  struct Group {
    YawClass yaw;
    float halfSpan = 0;       // the widest yaw half-extent of a triangle in it, degrees
    bool always = false;      // drawn whatever the eye
    std::uint32_t first = 0;  // its first in drawIndices: its sorted triangles, twice over unless always drawn
    std::array<std::uint32_t, kSectors + 1> start{};  // sector offsets within one copy
  };
  std::array<Group, kMaxGroups> groups{};
  int groupCount = 0;
  std::vector<std::uint32_t> drawIndices;  // group by group, each but the last twice over

  // The index ranges an eye at `localEye` (in the mesh's own space) may see, one per group at
  // most, each contiguous: the doubled copy lets a stretch run on past 360 degrees.
  int visible(const glm::vec3& localEye, std::span<IndexRange, kMaxGroups> out) const;
};

// Yaw in degrees, 0..360, of a point round the y axis (0 along +z, 90 along +x).
float yawOf(const glm::vec3& p);
// An angle in degrees brought into -180..180.
float wrapDegrees(float d);

// `mesh` with its triangles sorted by yaw within each class: `classOf` puts each triangle in
// one of `classes` (an index into it), given its corners as elements of mesh.vertices(). It
// holds the same triangles, once each, in that order.
using TriangleClassifier = std::function<int(const MeshVertex&, const MeshVertex&, const MeshVertex&)>;
Mesh sortByYaw(const Mesh& mesh, std::span<const YawClass> classes, const TriangleClassifier& classOf);

}  // namespace eng
