// Sorting parts by yaw and joining them sector by sector.
#include "engine/render/yaw_sorted_parts.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>

namespace eng {

namespace {
constexpr float kSectorDegrees = 360.0f / YawSectors::kSectors;
// Further than 1e-4 from the axis, squared rather than by hypot: asked for every vertex.
bool OffAxis(const glm::vec3& p) { return p.x * p.x + p.z * p.z >= 1e-8f; }
}  // namespace

YawSortedPart sortPartByYaw(const Mesh& placed, int classCount, const TriangleClassifier& classOf) {
  assert(classCount >= 1 && classCount + 1 <= YawSectors::kMaxGroups);
  const auto& v = placed.vertices();
  const auto& ix = placed.indices();
  YawSortedPart part;
  part.classCount = classCount;
  part.vertices = v;
  const int wide = classCount;  // the group of triangles drawn always
  // Each vertex's yaw once, not once for every triangle it is a corner of; a vertex on the axis
  // has every yaw (negative here). The working lists are the thread's, kept from part to part: a
  // fresh process's first level sorts some 250 parts.
  thread_local std::vector<float> vertexYaw, vertexRadius;
  thread_local std::vector<std::uint16_t> bucketOf;
  thread_local std::vector<std::uint32_t> at;
  thread_local std::vector<SectorBounds> bucketBounds;
  vertexYaw.resize(v.size());
  vertexRadius.resize(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    const glm::vec3& p = v[i].position;
    vertexYaw[i] = OffAxis(p) ? yawOf(p) : -1.0f;
    vertexRadius[i] = std::sqrt(p.x * p.x + p.z * p.z);
  }
  const std::size_t buckets = static_cast<std::size_t>(wide + 1) * YawSectors::kSectors;
  if (kSectorBounds) bucketBounds.assign(buckets, SectorBounds{});
  bucketOf.resize(ix.size() / 3);
  part.bucketStart.assign(buckets + 1, 0);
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
    if (!OffAxis(centre)) halfSpan = 180.0f;
    if (halfSpan > YawSectors::kMaxHalfSpan)
      group = wide;
    else
      part.halfSpan[static_cast<std::size_t>(group)] =
          std::max(part.halfSpan[static_cast<std::size_t>(group)], halfSpan);
    const int sector = group == wide ? 0 : std::min(YawSectors::kSectors - 1, static_cast<int>(yaw / kSectorDegrees));
    const std::size_t b = static_cast<std::size_t>(group) * YawSectors::kSectors + static_cast<std::size_t>(sector);
    bucketOf[t / 3] = static_cast<std::uint16_t>(b);
    if (kSectorBounds && group != wide) {
      // The corners' yaws lie within halfSpan of the centre's, so the triangle lies no nearer
      // the axis than its nearest corner times cos(halfSpan).
      const float sectorStart = static_cast<float>(sector) * kSectorDegrees;
      SectorBounds tb;
      tb.yawLo = 1e9f, tb.yawHi = -1e9f, tb.radiusLo = 1e9f, tb.radiusHi = 0, tb.yLo = 1e9f, tb.yHi = -1e9f;
      tb.held = true;
      for (int k = 0; k < 3; ++k) {
        const std::uint32_t i = ix[t + static_cast<std::size_t>(k)];
        const float y = sectorStart + wrapDegrees(vertexYaw[i] - sectorStart);
        tb.yawLo = std::min(tb.yawLo, y), tb.yawHi = std::max(tb.yawHi, y);
        tb.radiusLo = std::min(tb.radiusLo, vertexRadius[i]), tb.radiusHi = std::max(tb.radiusHi, vertexRadius[i]);
        tb.yLo = std::min(tb.yLo, v[i].position.y), tb.yHi = std::max(tb.yHi, v[i].position.y);
      }
      tb.radiusLo *= std::cos(glm::radians(halfSpan));
      bucketBounds[b].add(tb);
    }
    ++part.bucketStart[b + 1];
  }
  const auto filled = static_cast<std::size_t>(
      std::count_if(part.bucketStart.begin() + 1, part.bucketStart.end(), [](std::uint32_t n) { return n > 0; }));
  part.filled.reserve(filled);
  part.bounds.reserve(filled);
  for (std::size_t b = 0; b < buckets; ++b)
    if (part.bucketStart[b + 1] > 0) {
      part.filled.push_back(static_cast<std::uint16_t>(b));
      if (kSectorBounds) part.bounds.push_back(bucketBounds[b]);
    }
  if (!v.empty()) {
    part.boundsMin = part.boundsMax = v[0].position;
    for (const MeshVertex& m : v) {
      part.boundsMin = glm::min(part.boundsMin, m.position);
      part.boundsMax = glm::max(part.boundsMax, m.position);
    }
  }
  // Stable, by bucket: a counting sort over the few buckets there are.
  for (std::size_t b = 0; b < buckets; ++b) part.bucketStart[b + 1] += part.bucketStart[b];
  for (std::uint32_t& s : part.bucketStart) s *= 3;  // from triangles to indices
  at.assign(part.bucketStart.begin(), part.bucketStart.end() - 1);
  part.indices.resize(bucketOf.size() * 3);
  for (std::size_t t = 0; t < bucketOf.size(); ++t) {
    std::uint32_t& to = at[bucketOf[t]];
    for (int k = 0; k < 3; ++k)
      part.indices[to + static_cast<std::uint32_t>(k)] = ix[t * 3 + static_cast<std::size_t>(k)];
    to += 3;
  }
  return part;
}

Mesh joinSortedByYaw(std::span<const YawSortedPart* const> parts, std::span<const YawClass> classes) {
  assert(!classes.empty() && classes.size() + 1 <= static_cast<std::size_t>(YawSectors::kMaxGroups));
  const int wide = static_cast<int>(classes.size());
  constexpr std::size_t kBuckets = static_cast<std::size_t>(YawSectors::kMaxGroups) * YawSectors::kSectors;
  std::size_t vertexCount = 0, indexCount = 0, runCount = 0;
  glm::vec3 lo(0.0f), hi(0.0f);
  bool any = false;
  for (const YawSortedPart* p : parts) {
    assert(p->classCount == wide && "parts sorted with the classes they are joined by");
    vertexCount += p->vertices.size();
    indexCount += p->indices.size();
    runCount += p->filled.size();
    if (p->vertices.empty()) continue;
    lo = any ? glm::min(lo, p->boundsMin) : p->boundsMin;
    hi = any ? glm::max(hi, p->boundsMax) : p->boundsMax;
    any = true;
  }
  std::vector<MeshVertex> vertices;
  vertices.reserve(vertexCount);
  // Every part's filled buckets, bucket by bucket and in part order within one: a counting sort
  // over the buckets of the groups in use, so the join touches only buckets that hold triangles.
  struct Run {
    std::uint32_t base;
    const std::uint32_t* from;
    const std::uint32_t* to;
  };
  thread_local std::vector<Run> runs;  // room kept from join to join
  runs.resize(runCount);
  const std::size_t used = static_cast<std::size_t>(wide + 1) * YawSectors::kSectors;
  std::array<std::uint32_t, kBuckets + 1> runStart;
  std::fill_n(runStart.begin(), used + 1, 0u);
  for (const YawSortedPart* p : parts)
    for (std::uint16_t b : p->filled) ++runStart[b + 1u];
  for (std::size_t b = 0; b < used; ++b) runStart[b + 1] += runStart[b];
  std::array<std::uint32_t, kBuckets> at;
  std::copy_n(runStart.begin(), used, at.begin());
  auto sectors = std::make_unique<YawSectors>();
  for (const YawSortedPart* p : parts) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), p->vertices.begin(), p->vertices.end());
    const std::uint32_t* ix = p->indices.data();
    for (std::size_t k = 0; k < p->filled.size(); ++k) {
      const std::uint16_t b = p->filled[k];
      runs[at[b]++] = {base, ix + p->bucketStart[b], ix + p->bucketStart[b + 1u]};
      if (kSectorBounds && k < p->bounds.size())
        sectors->groups[std::size_t{b} / YawSectors::kSectors].bounds[std::size_t{b} % YawSectors::kSectors].add(
            p->bounds[k]);
    }
  }
  sectors->groupCount = wide + 1;
  std::size_t drawCount = 0;
  for (int g = 0; g <= wide; ++g) {
    YawSectors::Group& group = sectors->groups[static_cast<std::size_t>(g)];
    group.always = g == wide;
    if (!group.always) group.yaw = classes[static_cast<std::size_t>(g)];
    std::size_t count = 0;
    const std::size_t b0 = static_cast<std::size_t>(g) * YawSectors::kSectors;
    for (const YawSortedPart* p : parts) {
      count += p->bucketStart[b0 + YawSectors::kSectors] - p->bucketStart[b0];
      if (!group.always) group.halfSpan = std::max(group.halfSpan, p->halfSpan[static_cast<std::size_t>(g)]);
    }
    drawCount += group.always ? count : 2 * count;
  }
  std::vector<std::uint32_t> once(indexCount);
  std::vector<std::uint32_t>& draw = sectors->drawIndices;
  draw.reserve(drawCount);
  std::uint32_t* o = once.data();
  const Run* run = runs.data();
  for (int g = 0; g <= wide; ++g) {
    YawSectors::Group& group = sectors->groups[static_cast<std::size_t>(g)];
    group.first = static_cast<std::uint32_t>(draw.size());
    const std::uint32_t* const first = o;
    const std::size_t b0 = static_cast<std::size_t>(g) * YawSectors::kSectors;
    // The always-drawn group is all in its first sector; runs come sector by sector.
    for (std::size_t s = 0; s < YawSectors::kSectors; ++s) {
      group.start[s] = static_cast<std::uint32_t>(o - first);
      for (const Run* const end = runs.data() + runStart[b0 + s + 1]; run != end; ++run)
        for (const std::uint32_t* i = run->from; i != run->to; ++i) *o++ = *i + run->base;
    }
    group.start[YawSectors::kSectors] = static_cast<std::uint32_t>(o - first);
    draw.insert(draw.end(), first, static_cast<const std::uint32_t*>(o));
    // The second copy, so a stretch past 360 degrees reads on without a break.
    if (!group.always) draw.insert(draw.end(), first, static_cast<const std::uint32_t*>(o));
  }
  return Mesh(std::move(vertices), std::move(once), std::unique_ptr<const YawSectors>(std::move(sectors)), lo, hi);
}

}  // namespace eng
