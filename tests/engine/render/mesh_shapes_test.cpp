// Procedural meshes: closed, outward-wound solids of the right volume; arc prism vertices
// inside their radii and span (including spans across 0/360); the shared cache.
#include "engine/render/mesh_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <map>

#include "engine/render/mesh_cache.h"

namespace {

using Inside = std::function<bool(const glm::vec3&)>;

// Sums, over the triangles, the signed volume of the tetrahedron each forms with the origin, a .
// (b x c) / 6. For a closed mesh wound outward the parts beyond the surface cancel and the sum is
// the positive volume; winding it inward flips the sign, and a gap leaves the result dependent on
// where the origin is. The sum is kept in double so that many small terms don't lose precision.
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
  // The winding gives `face`, the vertex normals must agree with it to within 60 degrees (a dot
  // above 0.5, loose enough for smooth normals on curved surfaces), and the two probes then tie
  // that shared direction to the exact solid.
  for (std::size_t i = 0; i < ix.size(); i += 3) {
    const eng::MeshVertex& a = vs[ix[i]];
    const eng::MeshVertex& b = vs[ix[i + 1]];
    const eng::MeshVertex& c = vs[ix[i + 2]];
    const glm::vec3 face = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
    const glm::vec3 centroid = (a.position + b.position + c.position) / 3.0f;
    for (const eng::MeshVertex* v : {&a, &b, &c})
      if (glm::dot(face, v->normal) <= 0.5f) ++wrong;
    // `eps` must exceed the gap between a chord and its true arc, or the outward probe would still
    // be inside the solid; it must also stay below the solid's thinnest part, or the inward probe
    // would leave through the far side. At radius 2 with 5-degree segments the gap is at most 2 *
    // (1 - cos 2.5) = 0.0019, well under the 0.01 the callers pass.
    if (inside(centroid + face * eps) || !inside(centroid - face * eps)) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << "of " << ix.size() / 3 << " triangles";
}

// ASSERT_NEAR leaves this helper at the first bad normal, so one broken mesh doesn't report every
// vertex; the calling test carries on.
void expectUnitNormals(const eng::Mesh& m) {
  for (const eng::MeshVertex& v : m.vertices()) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
}

// The argument order (x, z) puts yaw 0 on +z: (1, 0, 0) gives 90 and (-1, 0, 0) gives -90. Results
// lie in -180..180, so they need wrap360 before being compared with a span.
float yawOf(const glm::vec3& p) { return glm::degrees(std::atan2(p.x, p.z)); }
// fmod keeps the sign of its argument, hence the extra turn for negatives: 370 gives 10, -20 gives
// 340. A tiny negative angle can round up to 360 itself.
float wrap360(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

// `name` becomes the suffix of the generated test's name, so it must be unique in the suite and
// made of letters, digits or underscores.
struct ArcCase {
  const char* name;
  eng::ArcPrismDesc desc;
};

class ArcPrism : public ::testing::TestWithParam<ArcCase> {};

// Checks vertices alone, which lie on the arcs themselves, so the radii need only rounding slack
// and no allowance for chords.
TEST_P(ArcPrism, StaysWithinRadiiSpanAndThickness) {
  const eng::ArcPrismDesc& d = GetParam().desc;
  const eng::Mesh m = eng::buildArcPrism(d);
  const bool full = d.span >= 360.0f;
  for (const eng::MeshVertex& v : m.vertices()) {
    const float r = std::hypot(v.position.x, v.position.z);
    EXPECT_GE(r, d.innerRadius - 1e-4f);
    EXPECT_LE(r, d.outerRadius + 1e-4f);
    EXPECT_LE(std::abs(v.position.y), d.thickness * 0.5f + 1e-5f);
    // A full ring has no edges to stay between, and a point on the axis, possible with an inner
    // radius of 0, has no yaw.
    if (!full && r > 1e-4f) {
      // Measuring from the start edge makes spans across 0 ordinary: with start 330 and span 60, a
      // vertex at yaw 20 gives -310, wrapped to 50, which is within 60.
      float rel = wrap360(yawOf(v.position) - d.startAngle);
      // Rounding can leave a start-edge vertex a hair before startAngle, and wrap360 then returns
      // nearly 360 instead of nearly 0.
      if (rel > 360.0f - 1e-2f) rel -= 360.0f;  // the start edge itself
      EXPECT_GE(rel, -1e-2f) << "yaw " << yawOf(v.position);
      EXPECT_LE(rel, d.span + 1e-2f) << "yaw " << yawOf(v.position);
    }
  }
}

// Compares the mesh with the exact arc solid in two ways: probes on both sides of each triangle,
// and the enclosed volume. A missing wall, a flipped face or a wrong radius fails at least one of
// them.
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
        // A point just before the start edge wraps to nearly 360, beyond the span, so it counts as
        // outside just as one past the end edge does.
        return full || wrap360(yawOf(p) - d.startAngle) <= d.span;
      },
      0.01f);
  // The ring sector's area, half the angle in radians times (R^2 - r^2), times the thickness: for
  // "quarter", 0.7854 * 0.5 * 2.0 * 0.2 = 0.157. Chords shrink this by sin(a)/a for a segment
  // angle a, about 0.5% at 10 degrees, which the 1% tolerance absorbs.
  const double exact = glm::radians(static_cast<double>(d.span)) * 0.5 *
                       (d.outerRadius * d.outerRadius - d.innerRadius * d.innerRadius) * d.thickness;
  EXPECT_NEAR(signedVolume(m), exact, exact * 0.01);
}

// Requires smooth wall normals, radial at each vertex. The flat normal of a 5-degree facet would
// be 2.5 degrees off at its corners, a dot of 0.99905, and would fail the 1e-4 tolerance.
TEST_P(ArcPrism, OuterWallNormalsPointAwayFromTheAxis) {
  const eng::ArcPrismDesc& d = GetParam().desc;
  const eng::Mesh m = eng::buildArcPrism(d);
  int wall = 0;
  for (const eng::MeshVertex& v : m.vertices()) {
    const glm::vec3 radial = glm::normalize(glm::vec3(v.position.x, 0, v.position.z));
    // Position alone doesn't pick out the wall, since the top, bottom and cut faces also have
    // corners at the outer radius. `sideways` drops the top and bottom, and `alongCut` drops the
    // cuts, whose normals run along the tangent, up x radial.
    const bool onOuter = std::abs(std::hypot(v.position.x, v.position.z) - d.outerRadius) < 1e-4f;
    const bool sideways = std::abs(v.normal.y) < 1e-4f;
    const bool alongCut = std::abs(glm::dot(v.normal, glm::cross(glm::vec3(0, 1, 0), radial))) > 0.5f;
    if (!onOuter || !sideways || alongCut) continue;
    ++wall;
    EXPECT_NEAR(glm::dot(v.normal, radial), 1.0f, 1e-4f);
  }
  // One segment of wall is a quad with four corners, the least that "oneSegment" can give; it also
  // keeps the test from passing when the filter matches nothing.
  EXPECT_GE(wall, 4);
}

// The cases cover a span past 360 (330 + 60), one from a negative start, one close to a half turn,
// an inner radius of 0, a closed ring, and a span of only 3 degrees.
INSTANTIATE_TEST_SUITE_P(Shapes, ArcPrism,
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
  // The piece runs from yaw 80 to 100, so its vertices mirror each other about yaw 90: their z
  // parts cancel in the sum and only the +x direction is left.
  const eng::Mesh m = eng::buildArcPrism({.innerRadius = 1, .outerRadius = 2, .startAngle = 80, .span = 20});
  glm::vec3 sum(0.0f);
  for (const eng::MeshVertex& v : m.vertices()) sum += v.position;
  const glm::vec3 dir = glm::normalize(glm::vec3(sum.x, 0, sum.z));
  EXPECT_NEAR(dir.x, 1.0f, 1e-3f);
  EXPECT_NEAR(dir.z, 0.0f, 1e-3f);
}

TEST(ArcPrismConvention, CutsAreCappedUnlessTheRingCloses) {
  // Counts vertices whose normal is level and at right angles to the radial direction, which only
  // the cut faces have; the walls' normals run along the radial direction.
  auto capNormals = [](const eng::Mesh& m) {
    int n = 0;
    for (const eng::MeshVertex& v : m.vertices()) {
      const glm::vec3 radial = glm::normalize(glm::vec3(v.position.x, 0, v.position.z));
      if (std::abs(v.normal.y) < 1e-4f && std::abs(glm::dot(v.normal, radial)) < 1e-3f) ++n;
    }
    return n;
  };
  // Two cut faces of four corners each.
  EXPECT_EQ(capNormals(eng::buildArcPrism({.span = 90})), 8);
  EXPECT_EQ(capNormals(eng::buildArcPrism({.span = 360})), 0);
}

// Which face of an arc prism a triangle belongs to, from its normal and place.
unsigned faceOf(const eng::Mesh& m, std::size_t first) {
  const auto& vs = m.vertices();
  // The first corner stands for the whole triangle, which relies on faces not sharing vertices: a
  // corner where top and wall meet must appear once per face, each with that face's normal.
  // Callers pass pieces with an inner radius of 0.42, so the radial direction below is never taken
  // from a point on the axis.
  const eng::MeshVertex& a = vs[m.indices()[first]];
  if (a.normal.y > 0.5f) return eng::kArcTop;
  if (a.normal.y < -0.5f) return eng::kArcBottom;
  const glm::vec3 radial = glm::normalize(glm::vec3(a.position.x, 0, a.position.z));
  // About 1 on the outer wall, -1 on the inner wall, whose normals face the axis, and 0 on the
  // cuts.
  const float out = glm::dot(a.normal, radial);
  if (out > 0.5f) return eng::kArcOuterWall;
  if (out < -0.5f) return eng::kArcInnerWall;
  return eng::kArcCuts;
}

// A face without triangles gets no entry at all rather than a zero, so maps can be compared
// directly after erasing a face from the expected one.
std::map<unsigned, int> trianglesByFace(const eng::Mesh& m) {
  std::map<unsigned, int> n;
  for (std::size_t i = 0; i < m.indices().size(); i += 3) ++n[faceOf(m, i)];
  return n;
}

// The base piece of the top, rim and cut tests. It lies symmetrically about yaw 0, from -22.5 to
// 22.5, so the yaws of its points never jump from 180 to -180, and its ring is 1.36 wide, the
// measure for which rims count as wider than the ring.
const eng::ArcPrismDesc kPiece{.innerRadius = 0.42f,
                               .outerRadius = 1.78f,
                               .startAngle = -22.5f,
                               .span = 45.0f,
                               .thickness = 0.12f,
                               .segmentsPerDegree = 0.25f};

TEST(ArcPrismFaces, LeavingOutAFaceDropsItsTrianglesAndNoOthers) {
  const std::map<unsigned, int> all = trianglesByFace(eng::buildArcPrism(kPiece));
  // All five faces must be there to start with, or dropping one would prove nothing.
  ASSERT_EQ(all.size(), 5u);
  for (unsigned face : {eng::kArcTop, eng::kArcBottom, eng::kArcOuterWall, eng::kArcInnerWall, eng::kArcCuts}) {
    eng::ArcPrismDesc d = kPiece;
    d.faces = eng::kArcAllFaces & ~face;
    std::map<unsigned, int> want = all;
    want.erase(face);
    EXPECT_EQ(trianglesByFace(eng::buildArcPrism(d)), want) << "without face " << face;
  }
}

// A point of the top in polar terms: yaw (degrees, as the desc's angles) and radius.
bool topCovers(const eng::Mesh& m, float yaw, float r, float y) {
  // The inverse of yawOf: sine gives x and cosine gives z, so the vec2's y holds the world's z, as
  // do the corners collected below.
  const glm::vec2 p(std::sin(glm::radians(yaw)) * r, std::cos(glm::radians(yaw)) * r);
  const auto& vs = m.vertices();
  for (std::size_t i = 0; i < m.indices().size(); i += 3) {
    if (faceOf(m, i) != eng::kArcTop) continue;
    glm::vec2 c[3];
    for (int k = 0; k < 3; ++k) {
      const glm::vec3& q = vs[m.indices()[i + static_cast<std::size_t>(k)]].position;
      EXPECT_NEAR(q.y, y, 1e-5f);
      c[k] = {q.x, q.z};
    }
    // Twice the signed area of the triangle a, b, q: its sign tells on which side of the line from
    // a to b the point q lies.
    auto side = [](glm::vec2 a, glm::vec2 b, glm::vec2 q) {
      return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
    };
    const float s0 = side(c[0], c[1], p), s1 = side(c[1], c[2], p), s2 = side(c[2], c[0], p);
    // The point is covered when it is on the same side of all three edges. Either sign will do, so
    // winding doesn't matter here, and zero counts, so a point on an edge shared by two triangles
    // isn't taken for a hole.
    if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
  }
  return false;
}

struct RimCase {
  const char* name;
  // The inputs for the desc. The open yaws may start before the piece, run past its end or be
  // given a full turn away, such as 350 for -10.
  float rim, openStart, openSpan;
  // An open span of -5 to 1 touches the segments between the boundaries -22.5 + 4 * 3.75 = -7.5
  // and -22.5 + 7 * 3.75 = 3.75, so those are the yaws expected.
  float openFrom, openTo;  // yaws where the open top must be there (the open span widened to segments)
  float openRim = 0.0f;    // how far in the top reaches over those yaws (0: all the way)
};

eng::ArcPrismDesc rimDesc(const RimCase& c) {
  eng::ArcPrismDesc d = kPiece;
  d.topRim = c.rim;
  d.topOpenStart = c.openStart;
  d.topOpenSpan = c.openSpan;
  d.topOpenRim = c.openRim;
  return d;
}

// Where the top ends inward over the open yaws: at the inner radius without an open rim or
// with one wider than the ring, never short of the rim itself.
float openInnerRadius(const RimCase& c) {
  // With a rim of 0.22 `inner` is 1.56. An open rim of 0.6 then gives 1.18, and one of 5.0 is held
  // at the inner radius, 0.42. With a rim of 0.3, an open rim of 0.1 would end at 1.68, and the
  // min brings it back to the rim's own 1.48.
  const float inner = kPiece.outerRadius - c.rim;
  if (c.openRim <= 0.0f) return kPiece.innerRadius;
  return std::min(inner, std::max(kPiece.innerRadius, kPiece.outerRadius - c.openRim));
}

class ArcPrismTop : public ::testing::TestWithParam<RimCase> {};

// Everything a camera can see stays: the rim all along, the top over the open yaws (all of it,
// or as far as their own rim reaches). Elsewhere the inside of the top is left out.
TEST_P(ArcPrismTop, KeepsItsRimAndOpenYawsAndLeavesOutTheRest) {
  const eng::ArcPrismDesc d = rimDesc(GetParam());
  const eng::Mesh m = eng::buildArcPrism(d);
  const float y = d.thickness / 2, r0 = d.innerRadius, r1 = d.outerRadius;
  const float inner = r1 - GetParam().rim;
  const float openInner = openInnerRadius(GetParam());
  int missing = 0, kept = 0;
  // Inside the polygon's chords: a hair in from the outer edge, the cuts and the inner edge.
  for (float yaw = d.startAngle + 0.2f; yaw < d.startAngle + d.span - 0.1f; yaw += 0.5f) {
    const bool open = yaw > GetParam().openFrom && yaw < GetParam().openTo;
    for (float r = r0 + 0.01f; r < r1 - 0.01f; r += 0.02f) {
      // Samples within 0.01 of a boundary are neither required nor forbidden, since chords and
      // rounding decide them.
      const bool must = r > inner + 0.01f || (open && r > openInner + 0.01f);
      // Over closed yaws the rim may reach in by a further tenth of its width, and 4 degrees to
      // either side of the open yaws, just over one 3.75-degree segment, go unchecked. Over open
      // yaws only the 0.01 margin applies.
      const bool mustNot = (r < inner - 0.1f * GetParam().rim - 0.01f &&
                            !(yaw > GetParam().openFrom - 4.0f && yaw < GetParam().openTo + 4.0f)) ||
                           (open && r < openInner - 0.01f);
      const bool covered = topCovers(m, yaw, r, y);
      if (must && !covered) ++missing;
      if (mustNot && covered) ++kept;
    }
  }
  EXPECT_EQ(missing, 0) << "points of the top a camera can see are left out";
  EXPECT_EQ(kept, 0) << "points of the top under the ring above are still there";
  // No overlaps: the top's area is that of its rim and open parts, the rim's chords aside.
  double area = 0;
  for (std::size_t i = 0; i < m.indices().size(); i += 3) {
    if (faceOf(m, i) != eng::kArcTop) continue;
    const auto& v = m.vertices();
    const glm::vec3 a = v[m.indices()[i]].position, b = v[m.indices()[i + 1]].position,
                    c = v[m.indices()[i + 2]].position;
    area += glm::length(glm::cross(b - a, c - a)) * 0.5;
  }
  const double openDeg = GetParam().openTo - GetParam().openFrom;
  // Area per degree and per unit of squared radius, pi / 360. For "rimOnly": 0.008727 * 45 *
  // (1.78^2 - 1.56^2) = 0.289.
  const double sector = glm::pi<double>() / 180.0 * 0.5;
  const double want = sector * (d.span * (r1 * r1 - inner * inner) + openDeg * (inner * inner - openInner * openInner));
  // Chords of 3.75 degrees lose about 0.07% of the area, just inside the lower bound. The upper
  // bound leaves room for a rim edge that dips inside its radius, while a second layer over a
  // sizeable part would exceed it.
  EXPECT_GE(area, want * 0.999);
  EXPECT_LE(area, want * 1.08);
}

// The top is one sheet: an edge inside it is shared by two triangles running opposite ways,
// and every other edge lies on its outline: the outer edge, the cuts, the rim's inner edge over
// closed yaws, the open part's inner edge over open yaws and the steps between the two.
TEST_P(ArcPrismTop, IsOneSheetWithoutCracksOrOverlaps) {
  const RimCase& c = GetParam();
  const eng::ArcPrismDesc d = rimDesc(c);
  const eng::Mesh m = eng::buildArcPrism(d);
  const float r1 = d.outerRadius, inner = r1 - c.rim, openInner = openInnerRadius(c);
  using Point = std::pair<long, long>;  // x, z on a fine grid
  // Corners are rounded to 1e-5 so that vertices stored separately for neighbouring triangles
  // become equal map keys despite small float differences.
  const auto point = [](const glm::vec3& p) { return Point{std::lround(p.x * 1e5f), std::lround(p.z * 1e5f)}; };
  // Counts directed edges, from one corner to the next in winding order. Neighbours with the same
  // winding run their shared edge in opposite directions, so each direction should occur once.
  std::map<std::pair<Point, Point>, int> edges;
  for (std::size_t i = 0; i < m.indices().size(); i += 3) {
    if (faceOf(m, i) != eng::kArcTop) continue;
    for (std::size_t k = 0; k < 3; ++k)
      ++edges[{point(m.vertices()[m.indices()[i + k]].position),
               point(m.vertices()[m.indices()[i + (k + 1) % 3]].position)}];
  }
  const auto radius = [](Point p) { return std::hypot(p.first * 1e-5f, p.second * 1e-5f); };
  const auto yaw = [](Point p) {
    return glm::degrees(std::atan2(static_cast<float>(p.first), static_cast<float>(p.second)));
  };
  const auto at = [](float a, float b) { return std::abs(a - b) < 1e-3f; };
  int doubled = 0, loose = 0;
  for (const auto& [e, count] : edges) {
    if (count > 1) ++doubled;
    // The reverse edge exists, so another triangle lies on the other side and this edge is inside
    // the sheet.
    if (edges.count({e.second, e.first})) continue;
    const float ra = radius(e.first), rb = radius(e.second), ya = yaw(e.first), yb = yaw(e.second);
    const float mid = (ya + yb) / 2;  // the piece stays clear of yaw 180
    // The midpoint decides, because an edge's ends may sit exactly on openFrom or openTo, where
    // the strict comparisons can't tell which side it belongs to.
    const bool overOpen = mid > c.openFrom && mid < c.openTo;
    const bool outer = at(ra, r1) && at(rb, r1);
    const bool cut = std::abs(ya - yb) < 1e-2f &&
                     (std::abs(ya - d.startAngle) < 1e-2f || std::abs(ya - d.startAngle - d.span) < 1e-2f);
    const bool rimEdge = !overOpen && at(ra, inner) && at(rb, inner);
    const bool openEdge = overOpen && at(ra, openInner) && at(rb, openInner);
    // A radial edge where the top changes depth, at either end of the open yaws. It must stay
    // between the two inner radii; a radial edge further out would be a crack through the rim.
    const bool step = std::abs(ya - yb) < 1e-2f &&
                      (std::abs(ya - c.openFrom) < 1e-2f || std::abs(ya - c.openTo) < 1e-2f) &&
                      std::min(ra, rb) > openInner - 1e-3f && std::max(ra, rb) < inner + 1e-3f;
    if (!outer && !cut && !rimEdge && !openEdge && !step) {
      ++loose;
      ADD_FAILURE() << "loose edge from r " << ra << " yaw " << ya << " to r " << rb << " yaw " << yb;
    }
  }
  EXPECT_EQ(doubled, 0) << "edges two triangles run the same way: they overlap";
  EXPECT_EQ(loose, 0) << "edges with nothing on their other side inside the top";
}

// 45 degrees at 0.25 a degree: 12 segments of 3.75 degrees from -22.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ArcPrismTop,
    ::testing::Values(RimCase{"rimOnly", 0.22f, 0, 0, 0, 0},
                      RimCase{"openInTheMiddle", 0.22f, -5.0f, 6.0f, -7.5f, 3.75f},
                      RimCase{"openAtTheStart", 0.3f, -40.0f, 25.0f, -22.5f, -15.0f},
                      RimCase{"openPastTheEnd", 0.22f, 19.0f, 30.0f, 18.75f, 22.5f},
                      RimCase{"openAcrossTheWrap", 0.22f, 350.0f, 15.0f, -11.25f, 7.5f},
                      RimCase{"openEverywhere", 0.22f, -30.0f, 90.0f, -22.5f, 22.5f},
                      RimCase{"openToAWiderRim", 0.22f, -5.0f, 6.0f, -7.5f, 3.75f, 0.6f},
                      RimCase{"openToAWiderRimAtTheStart", 0.3f, -40.0f, 25.0f, -22.5f, -15.0f, 0.75f},
                      RimCase{"openToAWiderRimAcrossTheWrap", 0.22f, 350.0f, 15.0f, -11.25f, 7.5f, 0.5f},
                      RimCase{"openToAWiderRimEverywhere", 0.22f, -30.0f, 90.0f, -22.5f, 22.5f, 0.9f},
                      RimCase{"openRimWiderThanTheRing", 0.22f, -5.0f, 6.0f, -7.5f, 3.75f, 5.0f},
                      RimCase{"openRimNarrowerThanTheRim", 0.3f, -5.0f, 6.0f, -7.5f, 3.75f, 0.1f}),
    [](const auto& info) { return std::string(info.param.name); });

// Cut at a radius, the top (whole, or a rim with open yaws) and the cut faces keep every point
// and area they had, and no triangle of theirs reaches across the cut; a cut outside the radii
// changes nothing.
TEST(ArcPrismCut, SplitsTheTopAndTheCutFacesAndCoversTheSame) {
  // Lies inside all three tops below: the whole one and the open part of the second reach in to
  // 0.42, and the open part of the third to 1.78 - 0.9 = 0.88.
  const float cut = 1.05f;
  for (const RimCase& c : {RimCase{"whole", 0, 0, 0, 0, 0}, RimCase{"open", 0.22f, -5.0f, 6.0f, -7.5f, 3.75f},
                           RimCase{"openToAWiderRim", 0.3f, -40.0f, 25.0f, -22.5f, -15.0f, 0.9f}}) {
    const eng::ArcPrismDesc plain = rimDesc(c);
    eng::ArcPrismDesc d = plain;
    d.radialCut = cut;
    const eng::Mesh a = eng::buildArcPrism(plain), b = eng::buildArcPrism(d);
    std::map<unsigned, double> areaA, areaB;
    for (const auto& [m, area] : {std::pair{&a, &areaA}, std::pair{&b, &areaB}})
      for (std::size_t i = 0; i < m->indices().size(); i += 3) {
        const auto& v = m->vertices();
        const glm::vec3 p0 = v[m->indices()[i]].position, p1 = v[m->indices()[i + 1]].position,
                        p2 = v[m->indices()[i + 2]].position;
        (*area)[faceOf(*m, i)] += glm::length(glm::cross(p1 - p0, p2 - p0)) * 0.5;
        // Only the cut mesh's top and cut faces must be split; walls, the bottom and the plain
        // mesh just add to their areas.
        if (m != &b || (faceOf(*m, i) != eng::kArcTop && faceOf(*m, i) != eng::kArcCuts)) continue;
        const float r[3] = {std::hypot(p0.x, p0.z), std::hypot(p1.x, p1.z), std::hypot(p2.x, p2.z)};
        // A triangle may touch the cut radius but must have all its corners on one side of it; the
        // 1e-4 takes up rounding for corners on the cut itself.
        const bool in = r[0] <= cut + 1e-4f && r[1] <= cut + 1e-4f && r[2] <= cut + 1e-4f;
        const bool out = r[0] >= cut - 1e-4f && r[1] >= cut - 1e-4f && r[2] >= cut - 1e-4f;
        EXPECT_TRUE(in || out) << c.name << ": a triangle across the cut, face " << faceOf(*m, i);
      }
    // A face missing from the cut mesh reads as area 0 through operator[] and fails here.
    for (const auto& [face, area] : areaA) EXPECT_NEAR(areaB[face], area, 1e-4 * area) << c.name << " face " << face;
    for (float yaw = d.startAngle + 0.2f; yaw < d.startAngle + d.span - 0.1f; yaw += 1.3f)
      for (float r = d.innerRadius + 0.01f; r < d.outerRadius - 0.01f; r += 0.05f)
        EXPECT_EQ(topCovers(b, yaw, r, d.thickness / 2), topCovers(a, yaw, r, d.thickness / 2))
            << c.name << " at yaw " << yaw << ", radius " << r;
    // Shows that the cut really added triangles; a builder that ignored radialCut would pass all
    // the checks above except the one for triangles across it.
    EXPECT_GT(b.indices().size(), a.indices().size()) << c.name;
    // One radius below the inner 0.42 and one above the outer 1.78.
    for (float outside : {0.3f, 2.0f}) {
      d.radialCut = outside;
      EXPECT_EQ(eng::buildArcPrism(d).indices(), a.indices()) << c.name << " cut at " << outside;
    }
  }
}

TEST(ArcPrismTop, ARimAsWideAsTheRingIsTheWholeTop) {
  eng::ArcPrismDesc d = kPiece;
  d.topRim = 5.0f;
  const eng::Mesh wide = eng::buildArcPrism(d);
  const eng::Mesh whole = eng::buildArcPrism(kPiece);
  EXPECT_EQ(trianglesByFace(wide), trianglesByFace(whole));
  // A point 0.02 out from the inner radius, far from the outer edge, is covered only if the top
  // reaches all the way in.
  EXPECT_TRUE(topCovers(wide, 0.1f, kPiece.innerRadius + 0.02f, kPiece.thickness / 2));
}

// `build` is a function so that the mesh is made when the test runs, not when the cases are
// listed. `inside` and `volume` describe the exact solid, not its faceted mesh.
struct SolidCase {
  const char* name;
  std::function<eng::Mesh()> build;
  Inside inside;
  double volume;
  double tolerance;  // relative, for the faceting
};

class Solid : public ::testing::TestWithParam<SolidCase> {};

// The volume check complements the probes, which look only at triangles that exist: a missing one
// goes unseen by them but changes the sum.
TEST_P(Solid, IsClosedOutwardAndOfTheRightVolume) {
  const eng::Mesh m = GetParam().build();
  expectUnitNormals(m);
  expectOutwardSolid(m, GetParam().inside, 0.01f);
  EXPECT_NEAR(signedVolume(m), GetParam().volume, GetParam().volume * GetParam().tolerance);
}

const double kPi = glm::pi<double>();

// Expected volumes are about 0.524 for the sphere, 1.571 for the cylinder, 0.251 for the cone and
// 6 for the box. The box has no curved faces, so its tolerance covers rounding alone.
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
                    // The base is at y = 0 and the tip at 1.5, with the radius shrinking evenly
                    // between them: 0.2 at half height.
                    return p.y > 0 && p.y < 1.5f && std::hypot(p.x, p.z) < 0.4f * (1.0f - p.y / 1.5f);
                  },
                  kPi * 0.16 * 1.5 / 3.0, 0.03},
        SolidCase{"box",
                  [] {
                    return eng::buildBox({.size = {1, 2, 3}});
                  },
                  [](const glm::vec3& p) { return std::abs(p.x) < 0.5f && std::abs(p.y) < 1 && std::abs(p.z) < 1.5f; },
                  6.0, 1e-5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Quad, FacesUpAndSpansItsSize) {
  const eng::Mesh m = eng::buildQuad({.size = {2, 3}});
  ASSERT_EQ(m.triangleCount(), 2u);
  float area = 0;
  for (std::size_t i = 0; i < m.indices().size(); i += 3) {
    const auto& v = m.vertices();
    const glm::vec3 a = v[m.indices()[i]].position, b = v[m.indices()[i + 1]].position,
                    c = v[m.indices()[i + 2]].position;
    // Its length is twice the triangle's area, and its y is positive only if the winding faces up.
    const glm::vec3 face = glm::cross(b - a, c - a);
    EXPECT_GT(face.y, 0);
    area += glm::length(face) * 0.5f;
  }
  EXPECT_NEAR(area, 6.0f, 1e-5f);
  for (const eng::MeshVertex& v : m.vertices()) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
  // The size's second number runs along z, so {2, 3} reaches 1 to either side in x and 1.5 in z.
  EXPECT_EQ(m.boundsMin(), glm::vec3(-1, 0, -1.5f));
  EXPECT_EQ(m.boundsMax(), glm::vec3(1, 0, 1.5f));
}

// Equal MeshPtrs mean that the cache returned the same mesh. The pointers are held in locals while
// they are compared, so a mesh can't be freed and its address reused in between.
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
  // Faces and rims are part of the shape; a rim without effect is not.
  const eng::MeshPtr rim = cache.arcPrism({.span = 40, .topRim = 0.2f});
  EXPECT_NE(rim, cache.arcPrism({.span = 40}));
  EXPECT_NE(rim, cache.arcPrism({.span = 40, .topRim = 0.2f, .topOpenStart = 5, .topOpenSpan = 10}));
  EXPECT_NE(cache.arcPrism({.span = 40}), cache.arcPrism({.span = 40, .faces = eng::kArcAllFaces & ~eng::kArcBottom}));
  // A rim of 1.0 takes in the whole default ring, and open yaws without a rim have nothing to
  // open, so both must find the plain piece's entry.
  EXPECT_EQ(cache.arcPrism({.span = 40}), cache.arcPrism({.span = 40, .topRim = 1.0f}));
  EXPECT_EQ(cache.arcPrism({.span = 40}), cache.arcPrism({.span = 40, .topOpenStart = 5, .topOpenSpan = 10}));
  // So is how far the top reaches in over open yaws, where there are any.
  const eng::MeshPtr open = cache.arcPrism({.span = 40, .topRim = 0.2f, .topOpenStart = 5, .topOpenSpan = 10});
  const eng::MeshPtr openRim =
      cache.arcPrism({.span = 40, .topRim = 0.2f, .topOpenStart = 5, .topOpenSpan = 10, .topOpenRim = 0.5f});
  EXPECT_NE(open, openRim);
  EXPECT_NE(openRim,
            cache.arcPrism({.span = 40, .topRim = 0.2f, .topOpenStart = 5, .topOpenSpan = 10, .topOpenRim = 0.6f}));
  EXPECT_EQ(openRim,
            cache.arcPrism({.span = 40, .topRim = 0.2f, .topOpenStart = 5, .topOpenSpan = 10, .topOpenRim = 0.5f}));
  // Without open yaws topOpenRim changes nothing, so it must not make a second entry.
  EXPECT_EQ(rim, cache.arcPrism({.span = 40, .topRim = 0.2f, .topOpenRim = 0.5f}));
  // The same two numbers in the other order are a different quad, so a key that ignored their
  // order would fail.
  EXPECT_NE(cache.quad({.size = {1, 2}}), cache.quad({.size = {2, 1}}));
}

}  // namespace
