// A mesh sorted by yaw, drawn by the renderer, looks just as it does unsorted from every side
// (its stretch picked in its own turned, moved and scaled frame), for fewer triangles; two
// placements of one sorted mesh each draw their own stretch; see-through, each face is sent once.
#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>

#include "engine/render/mesh_merge.h"
#include "engine/render/yaw_sectors.h"
#include "gl_fixture.h"

namespace rtest {
namespace {

constexpr float kOuter = 1.78f, kPole = 0.5f;

// A ring round a capped pole, joined: the ring's outer wall and the pole's wall show only
// where they face the eye; the ring's tops, bottom and inner wall may show from any side (the
// class reaches past 180 degrees); the pole's caps touch the axis and go out always.
struct RingMeshes {
  eng::MeshPtr plain, sorted;
};

RingMeshes ringAroundPole() {
  const eng::Mesh ring = eng::buildArcPrism({.innerRadius = 0.9f,
                                             .outerRadius = kOuter,
                                             .startAngle = 0,
                                             .span = 360,
                                             .thickness = 0.4f,
                                             .segmentsPerDegree = 0.25f});
  const eng::Mesh pole = eng::buildCylinder({.radius = kPole, .height = 1.2f, .segments = 40, .caps = true});
  const std::array<eng::MeshPart, 2> parts{{{&ring}, {&pole}}};
  auto plain = std::make_shared<const eng::Mesh>(eng::mergeMeshes(parts));
  const std::array<eng::YawClass, 3> classes{{{kOuter, 0.5f}, {kPole, 0.5f}, {kOuter, 180.0f}}};
  auto radius = [](const eng::MeshVertex& v) { return std::hypot(v.position.x, v.position.z); };
  auto sorted = std::make_shared<const eng::Mesh>(eng::sortByYaw(
      *plain, classes, [&](const eng::MeshVertex& a, const eng::MeshVertex& b, const eng::MeshVertex& c) {
        const bool wall = std::abs(a.normal.y) < 1e-3f && glm::dot(a.normal, a.position) > 0;
        if (wall && std::min({radius(a), radius(b), radius(c)}) > kOuter - 1e-3f) return 0;
        if (wall && std::max({radius(a), radius(b), radius(c)}) < kPole + 1e-3f) return 1;
        return 2;
      }));
  return {std::move(plain), std::move(sorted)};
}

int differingPixels(const eng::Image& a, const eng::Image& b) {
  if (a.rgba.size() != b.rgba.size()) return -1;
  int differ = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4)
    for (std::size_t c = 0; c < 3; ++c)
      if (a.rgba[i + c] != b.rgba[i + c]) {
        ++differ;
        break;
      }
  return differ;
}

int litPixels(const eng::Image& img) {
  int lit = 0;
  for (std::size_t i = 0; i < img.rgba.size(); i += 4)
    lit += img.rgba[i] + img.rgba[i + 1] + img.rgba[i + 2] > 30 ? 1 : 0;
  return lit;
}

struct Placement {
  const char* name;
  float turn;  // degrees about y
  glm::vec3 at, scale;
};

void PrintTo(const Placement& p, std::ostream* os) { *os << p.name; }

class SortedRingOnScreen : public GlTest, public ::testing::WithParamInterface<Placement> {
 protected:
  void scene() {
    addGradient({0, 0, 0, 1}, {0, 0, 0, 1});
    eng::GameObject& lo = world->createObject("Light");
    lo.transform().setEulerAngles({50, 30, 0});
    lo.addComponent<eng::DirectionalLight>();
  }
};

// The camera looks down on the ring from 7.4 away; turning the ring takes the eye, in the
// ring's own frame, round past 0/360 and onto sector edges.
TEST_P(SortedRingOnScreen, LooksTheSameAsUnsortedForFewerTriangles) {
  scene();
  addCamera({0, 3.0f, -7.4f}, {0, 0, 0}, 44);
  const RingMeshes meshes = ringAroundPole();
  eng::MeshRenderer* ring =
      addMesh("Ring", meshes.plain, eng::makeMaterial({.color = {0.22f, 0.70f, 0.76f, 1}}), GetParam().at);
  ring->transform().setEulerAngles({0, GetParam().turn, 0});
  ring->transform().setLocalScale(GetParam().scale);
  const eng::Image plain = draw();
  const int plainTriangles = platform->renderer().lastStats().triangles;
  ring->setMesh(meshes.sorted);
  const eng::Image sorted = draw();
  const int sortedTriangles = platform->renderer().lastStats().triangles;

  EXPECT_GT(litPixels(plain), 20000) << "the ring is on screen";
  EXPECT_EQ(differingPixels(plain, sorted), 0) << "of " << plain.rgba.size() / 4 << " pixels";
  EXPECT_EQ(plainTriangles, static_cast<int>(meshes.plain->triangleCount()));
  // Of 880 triangles, 180 on the ring's outer wall and 80 on the pole's, a good part of the
  // walls on the far side is left out; the rest (620) goes out whole.
  EXPECT_LT(sortedTriangles, plainTriangles - 100);
  EXPECT_GT(sortedTriangles, 620);
}

INSTANTIATE_TEST_SUITE_P(Render, SortedRingOnScreen,
                         ::testing::Values(Placement{"unturned", 0, {0, 0, 0}, {1, 1, 1}},
                                           Placement{"eyeOnZero", 180, {0, 0, 0}, {1, 1, 1}},
                                           Placement{"eyeJustPastZero", 178.5f, {0, 0, 0}, {1, 1, 1}},
                                           Placement{"eyeJustShortOf360", 181.5f, {0, 0, 0}, {1, 1, 1}},
                                           Placement{"eyeOnASectorEdge", 90, {0, 0, 0}, {1, 1, 1}},
                                           Placement{"movedAside", 33, {1.6f, -0.4f, 0.8f}, {1, 1, 1}},
                                           Placement{"movedAcrossZero", 186, {-1.4f, 0.3f, -0.5f}, {1, 1, 1}},
                                           Placement{"scaledUp", 200, {0, 0, 0}, {1.5f, 1.5f, 1.5f}},
                                           Placement{"squashed", 300, {0, 0, 0}, {1.3f, 0.8f, 0.7f}},
                                           Placement{"mirrored", 170, {0, 0, 0}, {-1, 1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two rings share the sorted mesh, one above the other at one depth (so the renderer's depth
// bands would let them share a draw), turned apart: each is seen from its own side, so they
// must not go out as one instanced draw of one stretch.
TEST_F(SortedRingOnScreen, TwoPlacementsOfOneSortedMeshEachDrawTheirOwnSide) {
  scene();
  addCamera({0, 0.8f, -11.0f}, {0, 0.8f, 0}, 44);
  const RingMeshes meshes = ringAroundPole();
  const eng::MaterialPtr material = eng::makeMaterial({.color = {0.85f, 0.45f, 0.30f, 1}});
  std::array<eng::MeshRenderer*, 2> rings{};
  for (int i = 0; i < 2; ++i) {
    rings[static_cast<std::size_t>(i)] = addMesh("Ring", meshes.plain, material, {0, i == 0 ? 1.9f : -1.5f, 0});
    rings[static_cast<std::size_t>(i)]->transform().setEulerAngles({0, i == 0 ? 10.0f : 190.0f, 0});
  }
  const eng::Image plain = draw();
  const eng::RenderStats plainStats = platform->renderer().lastStats();
  for (eng::MeshRenderer* r : rings) r->setMesh(meshes.sorted);
  const eng::Image sorted = draw();
  const eng::RenderStats sortedStats = platform->renderer().lastStats();
  EXPECT_GT(litPixels(plain), 30000);
  EXPECT_EQ(differingPixels(plain, sorted), 0) << "of " << plain.rgba.size() / 4 << " pixels";
  EXPECT_EQ(sortedStats.opaqueDraws, 2);
  EXPECT_LT(sortedStats.triangles, plainStats.triangles - 200);
}

// See-through and unlit, every face blends the same layer over what is behind it, in any
// order: a pixel's colour counts the faces over it. The sorted mesh must send each face the
// eye can see just once, as the unsorted one does.
TEST_F(SortedRingOnScreen, ASeeThroughSortedMeshBlendsEachFaceOnce) {
  addGradient({0.1f, 0.1f, 0.1f, 1}, {0.1f, 0.1f, 0.1f, 1});
  addCamera({0, 3.0f, -7.4f}, {0, 0, 0}, 44);
  const RingMeshes meshes = ringAroundPole();
  eng::MeshRenderer* ring = addMesh(
      "Glass", meshes.plain, eng::makeMaterial({.color = {0.3f, 0.8f, 1.0f, 0.3f}, .transparent = true, .unlit = true}),
      {0.2f, 0, 0.1f});
  ring->transform().setEulerAngles({0, 183, 0});
  const eng::Image plain = draw();
  const int plainTriangles = platform->renderer().lastStats().triangles;
  ring->setMesh(meshes.sorted);
  const eng::Image sorted = draw();
  EXPECT_EQ(platform->renderer().lastStats().transparentDraws, 1);
  EXPECT_GT(litPixels(plain), 20000);
  EXPECT_EQ(differingPixels(plain, sorted), 0) << "of " << plain.rgba.size() / 4 << " pixels";
  EXPECT_LT(platform->renderer().lastStats().triangles, plainTriangles - 100);
}

}  // namespace
}  // namespace rtest
