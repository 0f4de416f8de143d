// Parts sorted by yaw one by one and joined sector by sector come out exactly as the merge of
// the same parts sorted whole: the same vertices, triangles, groups, sectors and reach.
#include "engine/render/yaw_sorted_parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/render/mesh_merge.h"
#include "engine/render/mesh_shapes.h"

namespace {

constexpr float kBand = 1.65f;
const std::array<eng::YawClass, 2> kClasses{{{kBand, 3.0f}, {1.78f, 25.0f}}};

int OuterOrNot(const eng::MeshVertex& a, const eng::MeshVertex& b, const eng::MeshVertex& c) {
  auto out = [](const eng::MeshVertex& v) { return std::hypot(v.position.x, v.position.z) >= kBand; };
  return out(a) && out(b) && out(c) ? 0 : 1;
}

void ExpectSameSortedMesh(const eng::Mesh& want, const eng::Mesh& got) {
  ASSERT_TRUE(want.yawSectors() && got.yawSectors());
  ASSERT_EQ(want.vertices().size(), got.vertices().size());
  for (std::size_t i = 0; i < want.vertices().size(); ++i)
    ASSERT_EQ(want.vertices()[i].position, got.vertices()[i].position) << "vertex " << i;
  EXPECT_EQ(want.indices(), got.indices());
  EXPECT_EQ(want.drawIndices(), got.drawIndices());
  EXPECT_EQ(want.boundsMin(), got.boundsMin());
  EXPECT_EQ(want.boundsMax(), got.boundsMax());
  const eng::YawSectors& a = *want.yawSectors();
  const eng::YawSectors& b = *got.yawSectors();
  ASSERT_EQ(a.groupCount, b.groupCount);
  for (int g = 0; g < a.groupCount; ++g) {
    const auto& x = a.groups[static_cast<std::size_t>(g)];
    const auto& y = b.groups[static_cast<std::size_t>(g)];
    EXPECT_EQ(x.always, y.always) << "group " << g;
    EXPECT_EQ(x.halfSpan, y.halfSpan) << "group " << g;
    EXPECT_EQ(x.first, y.first) << "group " << g;
    EXPECT_EQ(x.start, y.start) << "group " << g;
    EXPECT_EQ(x.yaw.radius, y.yaw.radius) << "group " << g;
    EXPECT_EQ(x.yaw.margin, y.yaw.margin) << "group " << g;
  }
}

struct JoinCase {
  const char* name;
  std::vector<eng::Mesh> meshes;
  std::vector<glm::mat4> places;
};

glm::mat4 Yawed(float degrees) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 1, 0)); }

eng::ArcPrismDesc Arc(float start, float span, float rim = 0) {
  return {.innerRadius = 0.42f,
          .outerRadius = 1.78f,
          .startAngle = start,
          .span = span,
          .thickness = 0.12f,
          .segmentsPerDegree = 0.125f,
          .topRim = rim,
          .topOpenStart = start + 8,
          .topOpenSpan = rim > 0 ? 16.0f : 0.0f};
}

std::vector<JoinCase> Cases() {
  std::vector<JoinCase> cases;
  {
    // A ring's worth of pieces round the axis, some with open tops, one across yaw 0.
    JoinCase c{"ring", {}, {}};
    for (int k = 0; k < 12; ++k) {
      c.meshes.push_back(eng::buildArcPrism(Arc(-15, 30, k % 3 == 0 ? 0.1f : 0.0f)));
      c.places.push_back(Yawed(30.0f * static_cast<float>(k) + 5));
    }
    cases.push_back(std::move(c));
  }
  {
    // A part that is all one class, one with triangles too wide to place (a capped pole meets
    // on the axis), and a mirrored part, whose winding the merge turns back.
    JoinCase c{"mixed", {}, {}};
    c.meshes.push_back(eng::buildArcPrism(Arc(0, 80)));
    c.places.push_back(Yawed(200));
    c.meshes.push_back(eng::buildCylinder({.radius = 0.44f, .height = 0.18f, .segments = 20, .caps = true}));
    c.places.push_back(glm::translate(glm::mat4(1.0f), {0, -0.03f, 0}));
    c.meshes.push_back(eng::buildArcPrism(Arc(10, 45, 0.1f)));
    c.places.push_back(glm::scale(Yawed(95), {-1, 1, 1}));
    cases.push_back(std::move(c));
  }
  {
    JoinCase c{"empty part", {}, {}};
    c.meshes.push_back(eng::Mesh({}, {}));
    c.places.push_back(glm::mat4(1.0f));
    c.meshes.push_back(eng::buildArcPrism(Arc(300, 120)));
    c.places.push_back(Yawed(-40));
    cases.push_back(std::move(c));
  }
  return cases;
}

TEST(YawSortedParts, JoinedSectorBySectorTheyMatchTheirMergeSortedWhole) {
  for (const JoinCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    std::vector<eng::MeshPart> parts;
    for (std::size_t i = 0; i < c.meshes.size(); ++i) parts.push_back({&c.meshes[i], c.places[i]});
    const eng::Mesh whole = eng::sortByYaw(eng::mergeMeshes(parts), kClasses, OuterOrNot);
    std::vector<eng::YawSortedPart> sorted;
    for (const eng::MeshPart& p : parts) sorted.push_back(eng::sortPartByYaw(eng::mergeMeshes({&p, 1}), 2, OuterOrNot));
    std::vector<const eng::YawSortedPart*> list;
    for (const eng::YawSortedPart& s : sorted) list.push_back(&s);
    ExpectSameSortedMesh(whole, eng::joinSortedByYaw(list, kClasses));
    // A part can be joined again with others, in another order, and still match.
    std::vector<eng::MeshPart> reversed(parts.rbegin(), parts.rend());
    std::vector<const eng::YawSortedPart*> back(list.rbegin(), list.rend());
    ExpectSameSortedMesh(eng::sortByYaw(eng::mergeMeshes(reversed), kClasses, OuterOrNot),
                         eng::joinSortedByYaw(back, kClasses));
  }
}

}  // namespace
