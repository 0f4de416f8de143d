// Joined meshes: every part where its transform puts it, its indices moved past the parts
// before it, and its triangles still facing out through rotations, non-uniform scales, shears
// and mirrors.
#include "engine/render/mesh_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_shapes.h"

namespace {

double signedVolume(const eng::Mesh& m, std::size_t firstIndex = 0, std::size_t endIndex = SIZE_MAX) {
  double v = 0;
  const auto& vs = m.vertices();
  const auto& ix = m.indices();
  for (std::size_t i = firstIndex; i < std::min(endIndex, ix.size()); i += 3) {
    const glm::dvec3 a(vs[ix[i]].position), b(vs[ix[i + 1]].position), c(vs[ix[i + 2]].position);
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return v;
}

// Every corner's normal is unit length and agrees with its triangle's (b - a) x (c - a) to at
// least `minDot` (1 for flat faces; a little less where a curved face is cut into chords).
void expectFacesAgreeWithNormals(const eng::Mesh& m, float minDot) {
  const auto& vs = m.vertices();
  const auto& ix = m.indices();
  ASSERT_FALSE(ix.empty());
  int wrong = 0, notUnit = 0;
  for (std::size_t i = 0; i < ix.size(); i += 3) {
    const eng::MeshVertex& a = vs[ix[i]];
    const eng::MeshVertex& b = vs[ix[i + 1]];
    const eng::MeshVertex& c = vs[ix[i + 2]];
    const glm::vec3 face = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
    for (const eng::MeshVertex* v : {&a, &b, &c}) {
      if (glm::dot(face, v->normal) < minDot) ++wrong;
      if (std::abs(glm::length(v->normal) - 1.0f) > 1e-4f) ++notUnit;
    }
  }
  EXPECT_EQ(wrong, 0) << "corners whose normal disagrees with their face, of " << ix.size();
  EXPECT_EQ(notUnit, 0) << "corners whose normal is not unit length, of " << ix.size();
}

std::array<std::uint32_t, 3> sortedTriangle(const std::vector<std::uint32_t>& ix, std::size_t first,
                                            std::uint32_t add) {
  std::array<std::uint32_t, 3> t{ix[first] + add, ix[first + 1] + add, ix[first + 2] + add};
  std::sort(t.begin(), t.end());
  return t;
}

const eng::BoxDesc kBox{.size = {1, 2, 3}};
const eng::ArcPrismDesc kArc{
    .innerRadius = 0.4f, .outerRadius = 1.6f, .startAngle = -30, .span = 60, .thickness = 0.3f};

struct PlacementCase {
  const char* name;
  bool arc;  // an arc prism instead of a box
  glm::mat4 transform;
  float minDot;
};

class MergePlacement : public ::testing::TestWithParam<PlacementCase> {};

// A plain part first, then the placed one: the placed part's corners are its own moved by the
// transform, its triangles are its own shifted past the first part's vertices, and they face
// out (a positive volume, scaled by the transform's determinant).
TEST_P(MergePlacement, PlacesThePartAndKeepsItsFacesOutward) {
  const eng::MeshPtr first = eng::MeshCache::instance().box({});
  const eng::MeshPtr part =
      GetParam().arc ? eng::MeshCache::instance().arcPrism(kArc) : eng::MeshCache::instance().box(kBox);
  const glm::mat4& t = GetParam().transform;
  const std::array<eng::MeshPart, 2> parts{{{first.get()}, {part.get(), t}}};
  const eng::Mesh m = eng::mergeMeshes(parts);

  const std::size_t base = first->vertices().size();
  ASSERT_EQ(m.vertices().size(), base + part->vertices().size());
  ASSERT_EQ(m.indices().size(), first->indices().size() + part->indices().size());
  for (std::size_t i = 0; i < base; ++i) EXPECT_EQ(m.vertices()[i].position, first->vertices()[i].position);
  for (std::size_t i = 0; i < first->indices().size(); ++i) EXPECT_EQ(m.indices()[i], first->indices()[i]);
  for (std::size_t i = 0; i < part->vertices().size(); ++i) {
    const eng::MeshVertex& got = m.vertices()[base + i];
    const eng::MeshVertex& was = part->vertices()[i];
    const glm::vec3 want(t * glm::vec4(was.position, 1.0f));
    EXPECT_LT(glm::length(got.position - want), 1e-5f) << "vertex " << i;
    EXPECT_EQ(got.uv, was.uv) << "vertex " << i;
  }
  // The same corners per triangle, whatever order a mirror leaves them in.
  const std::size_t off = first->indices().size();
  for (std::size_t i = 0; i < part->indices().size(); i += 3)
    EXPECT_EQ(sortedTriangle(m.indices(), off + i, 0),
              sortedTriangle(part->indices(), i, static_cast<std::uint32_t>(base)))
        << "triangle " << i / 3;

  expectFacesAgreeWithNormals(m, GetParam().minDot);
  const double det = glm::determinant(glm::dmat3(glm::mat3(t)));
  const double partVolume = signedVolume(*part);
  EXPECT_NEAR(signedVolume(m, off), std::abs(det) * partVolume, 1e-4 * std::abs(det) * partVolume);
}

const glm::mat4 kI(1.0f);
const glm::mat4 kMove = glm::translate(kI, {5, 1, -2});
const glm::mat4 kTurn = glm::rotate(kI, glm::radians(90.0f), {0, 1, 0});
const glm::mat4 kTilt = glm::rotate(kI, glm::radians(35.0f), glm::normalize(glm::vec3(1, 2, 0.5f)));
// Shears x by y: the faces lean but stay flat, so only a true inverse-transpose keeps normals on them.
const glm::mat4 kShear = [] {
  glm::mat4 m(1.0f);
  m[1][0] = 0.8f;
  return m;
}();

INSTANTIATE_TEST_SUITE_P(
    Mesh, MergePlacement,
    ::testing::Values(
        PlacementCase{"identity", false, kI, 0.9999f},
        PlacementCase{"movedAndTurned", false, kMove* kTurn* kTilt, 0.9999f},
        PlacementCase{"stretched", false, kMove* glm::scale(kI, {3.0f, 0.25f, 1.5f}), 0.9999f},
        PlacementCase{"turnedThenStretched", false, glm::scale(kI, {3.0f, 0.25f, 1.5f}) * kTilt, 0.9999f},
        PlacementCase{"sheared", false, kMove* kShear, 0.9999f},
        PlacementCase{"mirroredX", false, glm::scale(kI, {-1, 1, 1}), 0.9999f},
        PlacementCase{"mirroredStretchedAndMoved", false, kMove* kTilt* glm::scale(kI, {2.0f, -0.5f, 1.0f}), 0.9999f},
        PlacementCase{"twoMirrorsAreATurn", false, glm::scale(kI, {-1, -1, 1}), 0.9999f},
        PlacementCase{"arcMovedAndStretched", true, kMove* kTilt* glm::scale(kI, {1.5f, 2.0f, 0.7f}), 0.95f},
        PlacementCase{"arcMirrored", true, kMove* glm::scale(kI, {-1, 1, 1}), 0.95f}),
    [](const auto& info) { return std::string(info.param.name); });

// Worked by hand: a quarter turn about +y takes (x, y, z) to (z, y, -x); the move then shifts
// positions but never normals.
TEST(MergeMeshes, MovesAndTurnsPositionsAndTurnsNormals) {
  const eng::MeshPtr box = eng::MeshCache::instance().box(kBox);
  const eng::MeshPart part{box.get(), glm::translate(kI, {5, 1, 0}) * kTurn};
  const eng::Mesh m = eng::mergeMeshes({&part, 1});
  ASSERT_EQ(m.vertices().size(), box->vertices().size());
  for (std::size_t i = 0; i < m.vertices().size(); ++i) {
    const glm::vec3 p = box->vertices()[i].position, n = box->vertices()[i].normal;
    const eng::MeshVertex& v = m.vertices()[i];
    EXPECT_LT(glm::length(v.position - glm::vec3(5 + p.z, 1 + p.y, -p.x)), 1e-5f) << "vertex " << i;
    EXPECT_LT(glm::length(v.normal - glm::vec3(n.z, n.y, -n.x)), 1e-5f) << "vertex " << i;
  }
  // The box was 1 x 2 x 3; turned it lies 3 x 2 x 1 about (5, 1, 0).
  EXPECT_LT(glm::length(m.boundsMin() - glm::vec3(3.5f, 0, -0.5f)), 1e-5f);
  EXPECT_LT(glm::length(m.boundsMax() - glm::vec3(6.5f, 2, 0.5f)), 1e-5f);
}

TEST(MergeMeshes, SkipsMissingPartsAndShiftsTheRestPastEachOther) {
  const eng::MeshPtr box = eng::MeshCache::instance().box({});
  const eng::MeshPtr arc = eng::MeshCache::instance().arcPrism(kArc);
  const glm::mat4 away = glm::translate(kI, {3, 0, 0});
  const std::array<eng::MeshPart, 5> parts{{{nullptr}, {box.get()}, {nullptr, away}, {arc.get(), away}, {nullptr}}};
  const eng::Mesh m = eng::mergeMeshes(parts);
  const std::size_t nb = box->vertices().size();
  ASSERT_EQ(m.vertices().size(), nb + arc->vertices().size());
  ASSERT_EQ(m.indices().size(), box->indices().size() + arc->indices().size());
  for (std::size_t i = 0; i < box->indices().size(); ++i) EXPECT_EQ(m.indices()[i], box->indices()[i]);
  for (std::size_t i = 0; i < arc->indices().size(); ++i)
    EXPECT_EQ(m.indices()[box->indices().size() + i], arc->indices()[i] + nb) << "index " << i;
  for (std::size_t i = 0; i < arc->vertices().size(); ++i)
    EXPECT_LT(glm::length(m.vertices()[nb + i].position - (arc->vertices()[i].position + glm::vec3(3, 0, 0))), 1e-5f);
  // The bounds take in both parts.
  EXPECT_LT(glm::length(m.boundsMin() - glm::min(box->boundsMin(), arc->boundsMin() + glm::vec3(3, 0, 0))), 1e-5f);
  EXPECT_LT(glm::length(m.boundsMax() - glm::max(box->boundsMax(), arc->boundsMax() + glm::vec3(3, 0, 0))), 1e-5f);
}

TEST(MergeMeshes, NothingToJoinIsAnEmptyMesh) {
  const std::array<eng::MeshPart, 2> none{{{nullptr}, {nullptr, glm::translate(kI, {1, 2, 3})}}};
  for (const eng::Mesh& m : {eng::mergeMeshes(none), eng::mergeMeshes({})}) {
    EXPECT_TRUE(m.vertices().empty());
    EXPECT_TRUE(m.indices().empty());
    EXPECT_EQ(m.boundsMin(), glm::vec3(0.0f));
    EXPECT_EQ(m.boundsMax(), glm::vec3(0.0f));
  }
}

}  // namespace
