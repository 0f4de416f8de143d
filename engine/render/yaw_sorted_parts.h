// Parts of a joined mesh sorted by yaw one by one: joining them sector by sector gives what
// sortByYaw gives for their merge, with no yaw to work out per vertex when the same parts come
// together again (the pieces of a ring template, in the many ways the rings above cover them).
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/yaw_sectors.h"

namespace eng {

// A mesh already placed in the joined frame, its triangles bucketed by class and sector.
struct YawSortedPart {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // bucket by bucket, each in the mesh's own order
  // Bucket b = group * kSectors + sector (the always-drawn group uses sector 0 only): its
  // indices run from bucketStart[b] to bucketStart[b + 1].
  std::vector<std::uint32_t> bucketStart;
  std::array<float, YawSectors::kMaxGroups> halfSpan{};  // per class, as sortByYaw keeps it
  int classCount = 0;
  // The buckets that hold triangles, in bucket order: a join walks these, not every bucket.
  std::vector<std::uint16_t> filled;
  std::vector<SectorBounds> bounds;  // where each filled bucket's triangles lie (none for the always-drawn group's)
  glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};  // of its vertices (both zero when it has none)
};

// `placed` is in the joined frame; `classOf` returns a class index below `classCount`.
YawSortedPart sortPartByYaw(const Mesh& placed, int classCount, const TriangleClassifier& classOf);

// The parts (each sorted with classes.size() classes) joined in order: the same vertices,
// indices and sectors as sortByYaw over mergeMeshes of the parts, placed where they are.
Mesh joinSortedByYaw(std::span<const YawSortedPart* const> parts, std::span<const YawClass> classes);

}  // namespace eng
