// Procedural meshes: closed, outward-wound solids of the right volume; arc prism vertices
// inside their radii and span (including spans across 0/360); the shared cache.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <glm/gtc/constants.hpp>

#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_shapes.h"

namespace {

using Inside = std::function<bool(const glm::vec3&)>;

double signedVolume(const eng::Mesh& m) {
  double v = 0;
  const auto& vs = m.vertices();
  const auto& ix = m.indices();
  for (std::size_t i = 0; i < ix.size(); i += 3) {
    const glm::dvec3 a(vs[ix[i]].position), b(vs[ix[i + 1]].position), c(vs[ix[i + 2]].position);
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return v;
}

// Every triangle faces the way its vertex normals say, and that way leads out of the solid.
void expectOutwardSolid(const eng::Mesh& m, const Inside& inside, float eps) {
  const auto& vs = m.vertices();
  const auto& ix = m.indices();
  ASSERT_FALSE(ix.empty());
  int wrong = 0;
  for (std::size_t i = 0; i < ix.size(); i += 3) {
    const eng::MeshVertex& a = vs[ix[i]];
    const eng::MeshVertex& b = vs[ix[i + 1]];
    const eng::MeshVertex& c = vs[ix[i + 2]];
    const glm::vec3 face = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
    const glm::vec3 centroid = (a.position + b.position + c.position) / 3.0f;
    for (const eng::MeshVertex* v : {&a, &b, &c})
      if (glm::dot(face, v->normal) <= 0.5f) ++wrong;
    if (inside(centroid + face * eps) || !inside(centroid - face * eps)) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << "of " << ix.size() / 3 << " triangles";
}

void expectUnitNormals(const eng::Mesh& m) {
  for (const eng::MeshVertex& v : m.vertices()) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
}

float yawOf(const glm::vec3& p) { return glm::degrees(std::atan2(p.x, p.z)); }
float wrap360(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

struct ArcCase {
  const char* name;
  eng::ArcPrismDesc desc;
};

class ArcPrism : public ::testing::TestWithParam<ArcCase> {};

TEST_P(ArcPrism, StaysWithinRadiiSpanAndThickness) {
  const eng::ArcPrismDesc& d = GetParam().desc;
  const eng::Mesh m = eng::buildArcPrism(d);
  const bool full = d.span >= 360.0f;
  for (const eng::MeshVertex& v : m.vertices()) {
    const float r = std::hypot(v.position.x, v.position.z);
    EXPECT_GE(r, d.innerRadius - 1e-4f);
    EXPECT_LE(r, d.outerRadius + 1e-4f);
    EXPECT_LE(std::abs(v.position.y), d.thickness * 0.5f + 1e-5f);
    if (!full && r > 1e-4f) {
      float rel = wrap360(yawOf(v.position) - d.startAngle);
      if (rel > 360.0f - 1e-2f) rel -= 360.0f;  // the start edge itself
      EXPECT_GE(rel, -1e-2f) << "yaw " << yawOf(v.position);
      EXPECT_LE(rel, d.span + 1e-2f) << "yaw " << yawOf(v.position);
    }
  }
}

TEST_P(ArcPrism, IsAClosedOutwardSolidOfTheRightVolume) {
  const eng::ArcPrismDesc d = GetParam().desc;
  const eng::Mesh m = eng::buildArcPrism(d);
  expectUnitNormals(m);
  const bool full = d.span >= 360.0f;
  expectOutwardSolid(
      m,
      [&](const glm::vec3& p) {
        const float r = std::hypot(p.x, p.z);
        if (r < d.innerRadius || r > d.outerRadius || std::abs(p.y) > d.thickness * 0.5f) return false;
        return full || wrap360(yawOf(p) - d.startAngle) <= d.span;
      },
      0.01f);
  const double exact = glm::radians(static_cast<double>(d.span)) * 0.5 *
                       (d.outerRadius * d.outerRadius - d.innerRadius * d.innerRadius) * d.thickness;
  EXPECT_NEAR(signedVolume(m), exact, exact * 0.01);
}

TEST_P(ArcPrism, OuterWallNormalsPointAwayFromTheAxis) {
  const eng::ArcPrismDesc& d = GetParam().desc;
  const eng::Mesh m = eng::buildArcPrism(d);
  int wall = 0;
  for (const eng::MeshVertex& v : m.vertices()) {
    const glm::vec3 radial = glm::normalize(glm::vec3(v.position.x, 0, v.position.z));
    const bool onOuter = std::abs(std::hypot(v.position.x, v.position.z) - d.outerRadius) < 1e-4f;
    const bool sideways = std::abs(v.normal.y) < 1e-4f;
    const bool alongCut = std::abs(glm::dot(v.normal, glm::cross(glm::vec3(0, 1, 0), radial))) > 0.5f;
    if (!onOuter || !sideways || alongCut) continue;
    ++wall;
    EXPECT_NEAR(glm::dot(v.normal, radial), 1.0f, 1e-4f);
  }
  EXPECT_GE(wall, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ArcPrism,
    ::testing::Values(ArcCase{"quarter", {0.5f, 1.5f, 0.0f, 45.0f, 0.2f, 0.2f}},
                      ArcCase{"acrossZero", {0.3f, 2.0f, 330.0f, 60.0f, 0.18f, 0.2f}},
                      ArcCase{"negativeStartAcrossZero", {0.4f, 1.3f, -20.0f, 50.0f, 0.1f, 0.5f}},
                      ArcCase{"wide", {0.4f, 1.2f, 200.0f, 170.0f, 0.3f, 0.1f}},
                      ArcCase{"pieSlice", {0.0f, 1.0f, 10.0f, 90.0f, 0.2f, 0.2f}},
                      ArcCase{"fullRing", {0.5f, 1.5f, 0.0f, 360.0f, 0.2f, 0.2f}},
                      ArcCase{"oneSegment", {0.5f, 1.5f, 100.0f, 3.0f, 0.2f, 0.2f}}),
    [](const auto& info) { return std::string(info.param.name); });

// Yaw 0 is +z and a positive yaw turns toward +x: a piece centred on yaw 90 lies along +x.
TEST(ArcPrismConvention, YawNinetyLiesAlongPlusX) {
  const eng::Mesh m = eng::buildArcPrism({.innerRadius = 1, .outerRadius = 2, .startAngle = 80, .span = 20});
  glm::vec3 sum(0.0f);
  for (const eng::MeshVertex& v : m.vertices()) sum += v.position;
  const glm::vec3 dir = glm::normalize(glm::vec3(sum.x, 0, sum.z));
  EXPECT_NEAR(dir.x, 1.0f, 1e-3f);
  EXPECT_NEAR(dir.z, 0.0f, 1e-3f);
}

TEST(ArcPrismConvention, CutsAreCappedUnlessTheRingCloses) {
  auto capNormals = [](const eng::Mesh& m) {
    int n = 0;
    for (const eng::MeshVertex& v : m.vertices()) {
      const glm::vec3 radial = glm::normalize(glm::vec3(v.position.x, 0, v.position.z));
      if (std::abs(v.normal.y) < 1e-4f && std::abs(glm::dot(v.normal, radial)) < 1e-3f) ++n;
    }
    return n;
  };
  EXPECT_EQ(capNormals(eng::buildArcPrism({.span = 90})), 8);
  EXPECT_EQ(capNormals(eng::buildArcPrism({.span = 360})), 0);
}

struct SolidCase {
  const char* name;
  std::function<eng::Mesh()> build;
  Inside inside;
  double volume;
  double tolerance;  // relative, for the faceting
};

class Solid : public ::testing::TestWithParam<SolidCase> {};

TEST_P(Solid, IsClosedOutwardAndOfTheRightVolume) {
  const eng::Mesh m = GetParam().build();
  expectUnitNormals(m);
  expectOutwardSolid(m, GetParam().inside, 0.01f);
  EXPECT_NEAR(signedVolume(m), GetParam().volume, GetParam().volume * GetParam().tolerance);
}

const double kPi = glm::pi<double>();

INSTANTIATE_TEST_SUITE_P(
    Shapes, Solid,
    ::testing::Values(
        SolidCase{"sphere", [] { return eng::buildSphere({.radius = 0.5f}); },
                  [](const glm::vec3& p) { return glm::length(p) < 0.5f; }, 4.0 / 3.0 * kPi * 0.125, 0.03},
        SolidCase{"cylinder", [] { return eng::buildCylinder({.radius = 0.5f, .height = 2.0f}); },
                  [](const glm::vec3& p) { return std::abs(p.y) < 1.0f && std::hypot(p.x, p.z) < 0.5f; },
                  kPi * 0.25 * 2.0, 0.02},
        SolidCase{"cone", [] { return eng::buildCone({.radius = 0.4f, .height = 1.5f}); },
                  [](const glm::vec3& p) {
                    return p.y > 0 && p.y < 1.5f && std::hypot(p.x, p.z) < 0.4f * (1.0f - p.y / 1.5f);
                  },
                  kPi * 0.16 * 1.5 / 3.0, 0.03},
        SolidCase{"box", [] { return eng::buildBox({.size = {1, 2, 3}}); },
                  [](const glm::vec3& p) { return std::abs(p.x) < 0.5f && std::abs(p.y) < 1 && std::abs(p.z) < 1.5f; },
                  6.0, 1e-5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Quad, FacesUpAndSpansItsSize) {
  const eng::Mesh m = eng::buildQuad({.size = {2, 3}});
  ASSERT_EQ(m.triangleCount(), 2u);
  float area = 0;
  for (std::size_t i = 0; i < m.indices().size(); i += 3) {
    const auto& v = m.vertices();
    const glm::vec3 a = v[m.indices()[i]].position, b = v[m.indices()[i + 1]].position, c = v[m.indices()[i + 2]].position;
    const glm::vec3 face = glm::cross(b - a, c - a);
    EXPECT_GT(face.y, 0);
    area += glm::length(face) * 0.5f;
  }
  EXPECT_NEAR(area, 6.0f, 1e-5f);
  for (const eng::MeshVertex& v : m.vertices()) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
  EXPECT_EQ(m.boundsMin(), glm::vec3(-1, 0, -1.5f));
  EXPECT_EQ(m.boundsMax(), glm::vec3(1, 0, 1.5f));
}

TEST(MeshCache, SharesOneMeshPerParameterSet) {
  eng::MeshCache& cache = eng::MeshCache::instance();
  const eng::MeshPtr a = cache.arcPrism({.startAngle = 10, .span = 40});
  const eng::MeshPtr b = cache.arcPrism({.startAngle = 10, .span = 40});
  const eng::MeshPtr c = cache.arcPrism({.startAngle = 10, .span = 41});
  const eng::MeshPtr s = cache.sphere({.radius = 0.2f});
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(a->id(), c->id());
  EXPECT_EQ(s, cache.sphere({.radius = 0.2f}));
  EXPECT_NE(s, cache.sphere({.radius = 0.2f, .segments = 16}));
  EXPECT_EQ(cache.box({}), cache.box({}));
  EXPECT_NE(cache.quad({.size = {1, 2}}), cache.quad({.size = {2, 1}}));
}

}  // namespace
