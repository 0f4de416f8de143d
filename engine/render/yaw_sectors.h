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

// Whether meshes sorted by yaw keep where each sector's triangles lie, so that what else hides a
// sector can be left out (SectorOcclusion): for a rasteriser that shades every fragment it is
// sent. A GPU's depth test rejects the hidden fragments of rings drawn near to far before
// shading them, and the browser draws on one: there the work would only cost the page's own
// thread, and the download.
#if defined(__EMSCRIPTEN__)
inline constexpr bool kSectorBounds = false;
#else
inline constexpr bool kSectorBounds = true;
#endif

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

// Where a sector's triangles lie: their corners' yaws (degrees, running on past 0 or 360 as
// the triangles do), distances from the axis (the nearest point of a triangle, not of its
// corners) and heights.
struct SectorBounds {
  float yawLo = 0, yawHi = 0;
  float radiusLo = 0, radiusHi = 0, yLo = 0, yHi = 0;
  bool held = false;  // none yet: all zero, so a mesh's many start out cleared in one go
  bool empty() const { return !held; }
  void add(const SectorBounds& b);
};

// A convex outline, in the mesh's horizontal plane (x, z), round every point of a sector's
// triangles, and the heights they span: what a test of whether something else hides them needs.
struct SectorHull {
  static constexpr int kMaxCorners = 8;
  std::array<glm::vec2, kMaxCorners> corner{};
  int corners = 0;  // none: empty, or too wide round the axis to tell
  float yLo = 0, yHi = 0;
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
    std::array<SectorBounds, kSectors> bounds{};      // empty for the always-drawn group
  };
  std::array<Group, kMaxGroups> groups{};
  int groupCount = 0;
  std::vector<std::uint32_t> drawIndices;  // group by group, each but the last twice over

  // Bit s of mask[g]: group g's sector s. A sector left out of the always-drawn group's mask
  // leaves nothing out.
  using Masks = std::array<std::uint32_t, kMaxGroups>;
  static constexpr int kMaxRanges = 16;

  // The sectors an eye at `localEye` (in the mesh's own space) may see: within each group one
  // stretch, round to the eye.
  Masks facing(const glm::vec3& localEye) const;
  // The index ranges that draw the sectors in `shown`, a run of adjacent sectors in one range
  // (the doubled copy lets a run go on past 360 degrees). With more runs than `out` holds the
  // last ones are drawn together, what lies between them too.
  int ranges(const Masks& shown, std::span<IndexRange, kMaxRanges> out) const;
  // The index ranges an eye at `localEye` may see, one per group at most.
  int visible(const glm::vec3& localEye, std::span<IndexRange, kMaxRanges> out) const {
    return ranges(facing(localEye), out);
  }
};

// Yaw in degrees, 0..360, of a point round the y axis (0 along +z, 90 along +x).
float yawOf(const glm::vec3& p);
// An angle in degrees brought into -180..180.
float wrapDegrees(float d);
// An outline round every point within `b`: two corners on the inner radius, and the outer arc
// held in by the tangents of a few chords. None if `b` spans more than 150 degrees.
SectorHull sectorHull(const SectorBounds& b);

// `mesh` with its triangles sorted by yaw within each class: `classOf` puts each triangle in
// one of `classes` (an index into it), given its corners as elements of mesh.vertices(). It
// holds the same triangles, once each, in that order.
using TriangleClassifier = std::function<int(const MeshVertex&, const MeshVertex&, const MeshVertex&)>;
Mesh sortByYaw(const Mesh& mesh, std::span<const YawClass> classes, const TriangleClassifier& classOf);

}  // namespace eng
