// Shape geometry on its own: the arc prism's faces, spans across the 0/360 seam, and ray entry
// into every shape.
#include "engine/physics/shapes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng::phys;

namespace {

// A point at a yaw (degrees), radius and height.
glm::vec3 polar(float yawDeg, float radius, float y) {
  const float r = glm::radians(yawDeg);
  return {std::sin(r) * radius, y, std::cos(r) * radius};
}

// y0 and y1 are the bottom and top heights. The geometry functions receive just the Shape, so kind
// has to match the member that is filled in.
Shape arcShape(float inner, float outer, float start, float span, float y0 = -0.05f, float y1 = 0.05f) {
  Shape s;
  s.kind = ShapeKind::Arc;
  s.arc = makeArc(inner, outer, start, span, y0, y1);
  return s;
}

void expectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(ArcSpan, EveryStartAngleIncludingTheSeam) {
  // For each start (15 degree steps) and a few spans, yaws just inside either end are in,
  // yaws just outside are out; spans that cross 0/360 behave the same.
  for (float span : {30.0f, 90.0f, 179.0f, 200.0f, 330.0f}) {
    // The starts run from 0 to 345, so for each span some of them carry the far end past 360.
    for (int i = 0; i < 24; ++i) {
      const float start = 15.0f * i;
      // The spans lie on both sides of 180. Below it the wedge is the overlap of two half-planes,
      // above it their union, so a test that handles one form can fail the other.
      const ArcShape a = makeArc(0.2f, 1.6f, start, span, -0.05f, 0.05f);
      SCOPED_TRACE(testing::Message() << "start " << start << " span " << span);
      EXPECT_TRUE(inSpan(a, polar(start + 1, 1, 0)));
      EXPECT_TRUE(inSpan(a, polar(start + span * 0.5f, 1, 0)));
      EXPECT_TRUE(inSpan(a, polar(start + span - 1, 1, 0)));
      // For start 0 this asks about yaw -1, which is the same direction as 359. With span 330 both
      // outside probes fall into the remaining 30 degree gap.
      EXPECT_FALSE(inSpan(a, polar(start - 1, 1, 0)));
      EXPECT_FALSE(inSpan(a, polar(start + span + 1, 1, 0)));
      // Radius 1 and height 0 are well within the piece, so yaw alone decides these two results.
      EXPECT_TRUE(contains(a, polar(start + span * 0.5f, 1.0f, 0)));
      EXPECT_FALSE(contains(a, polar(start - 2, 1.0f, 0)));
    }
  }
}

TEST(ArcSpan, FullAnnulusHasNoGap) {
  // Both cuts fall together at yaw 123, where a full ring could show a false gap. The probes at
  // 120 and 135 lie on either side of it.
  const ArcShape a = makeArc(0.5f, 1.0f, 123, 360, -0.05f, 0.05f);
  for (int yaw = 0; yaw < 360; yaw += 15) EXPECT_TRUE(contains(a, polar(float(yaw), 0.75f, 0)));
  EXPECT_FALSE(contains(a, polar(0, 0.4f, 0)));  // the hole
}

// The normal points out of the shape and the distance is negative inside, so p = point + normal *
// distance holds on both sides. Inside near the top, for example, 0.04 = 0.05 + 1 * (-0.01).
struct ClosestCase {
  const char* name;
  glm::vec3 p;
  glm::vec3 point;
  glm::vec3 normal;
  float distance;
};

TEST(ArcClosest, FacesFromOutsideAndInside) {
  // Piece: radii 0.5..1.5, yaw 0..90, y -0.05..0.05.
  const Shape s = arcShape(0.5f, 1.5f, 0, 90);
  // The sine and cosine of 45 degrees, so (k, 0, k) is the unit vector at yaw 45.
  const float k = std::sqrt(0.5f);
  // Behind the axis, the two inner corners compete: (0, 0, 0.5) is sqrt(2.96) = 1.72 away and
  // (0.5, 0, 0) is sqrt(3.06) = 1.75 away, so the start cut's corner wins narrowly. In the last
  // case the cut is 0.02 away and the caps are 0.05 away, so the cut wins.
  const ClosestCase cases[] = {
      {"above the top cap", polar(45, 1, 0.3f), polar(45, 1, 0.05f), {0, 1, 0}, 0.25f},
      {"below the bottom cap", polar(45, 1, -0.2f), polar(45, 1, -0.05f), {0, -1, 0}, 0.15f},
      {"beyond the outer wall", polar(45, 2, 0), polar(45, 1.5f, 0), {k, 0, k}, 0.5f},
      {"in the hole", polar(45, 0.2f, 0), polar(45, 0.5f, 0), {-k, 0, -k}, 0.3f},
      {"past the start cut", {-0.3f, 0, 1}, {0, 0, 1}, {-1, 0, 0}, 0.3f},
      {"past the end cut", {1, 0, -0.2f}, {1, 0, 0}, {0, 0, -1}, 0.2f},
      {"behind the axis",
       {-1, 0, -0.9f},
       {0, 0, 0.5f},
       glm::normalize(glm::vec3(-1, 0, -1.4f)),
       glm::length(glm::vec3(-1, 0, -1.4f))},
      {"inside near the top", polar(45, 1, 0.04f), polar(45, 1, 0.05f), {0, 1, 0}, -0.01f},
      {"inside near the outer wall", polar(45, 1.49f, 0), polar(45, 1.5f, 0), {k, 0, k}, -0.01f},
      {"inside near the start cut", {0.02f, 0, 1}, {0, 0, 1}, {-1, 0, 0}, -0.02f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SurfacePoint sp = closestSurface(s, c.p);
    expectVec(sp.point, c.point);
    expectVec(sp.normal, c.normal);
    EXPECT_NEAR(sp.distance, c.distance, 1e-4f);
  }
}

TEST(ArcClosest, SeamSpanCutFaces) {
  // Yaw 330..30 crosses the seam: a point at yaw 0 is inside, points beyond each cut are out
  // and go to the nearer cut.
  const Shape s = arcShape(0.2f, 1.6f, 330, 60);
  EXPECT_LT(closestSurface(s, polar(0, 1, 0)).distance, 0);
  const SurfacePoint past = closestSurface(s, polar(40, 1, 0));
  EXPECT_GT(past.distance, 0);
  // The nearest point is the foot of the perpendicular on the cut, not the point at the same
  // radius. From radius 1 and 10 degrees past the cut, it lies at radius cos(10) = 0.985.
  expectVec(past.point, polar(30, std::cos(glm::radians(10.0f)), 0));
  const SurfacePoint before = closestSurface(s, polar(320, 1, 0));
  // The mirrored case: yaw 320 is 10 degrees short of the cut at 330, so the foot is again at
  // radius 0.985.
  expectVec(before.point, polar(330, std::cos(glm::radians(10.0f)), 0));
}

// On a case that expects a miss, t and normal are not compared and can stay zero.
struct RayCase {
  const char* name;
  glm::vec3 origin, dir;
  float maxT;
  bool hit;
  float t;
  glm::vec3 normal;
};

void runRays(const Shape& s, const std::vector<RayCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Directions in the tables need not have unit length. Normalising them makes t and maxT true
    // distances.
    const auto h = intersectRay(s, c.origin, glm::normalize(c.dir), c.maxT);
    // A failed ASSERT returns from this helper alone: the rest of this table is skipped, but the
    // calling test goes on to its next shape.
    ASSERT_EQ(h.has_value(), c.hit);
    if (!h) continue;
    EXPECT_NEAR(h->t, c.t, 1e-4f);
    expectVec(h->normal, c.normal);
  }
}

TEST(ArcRay, EveryFaceAndTheMisses) {
  const Shape s = arcShape(0.5f, 1.5f, 0, 90);  // yaw 0 = +z, 90 = +x
  const float k = std::sqrt(0.5f);
  // The hit distances follow from the faces: the cap at 0.05 gives 2 - 0.05 = 1.95, and the outer
  // wall gives 3 - 1.5 = 1.5. The limits 1.94 and 1.95 bracket the cap, and a hit exactly at the
  // limit counts. A ray that starts inside reports no exit face.
  runRays(s, {
                 {"down onto the top cap", polar(45, 1, 2), {0, -1, 0}, INFINITY, true, 1.95f, {0, 1, 0}},
                 {"up into the bottom cap", polar(45, 1, -1), {0, 1, 0}, INFINITY, true, 0.95f, {0, -1, 0}},
                 {"in through the outer wall", polar(45, 3, 0), -polar(45, 1, 0), INFINITY, true, 1.5f, {k, 0, k}},
                 {"out of the hole into the inner wall", {0, 0, 0}, polar(45, 1, 0), INFINITY, true, 0.5f, {-k, 0, -k}},
                 {"into the start cut", {-1, 0, 1}, {1, 0, 0}, INFINITY, true, 1, {-1, 0, 0}},
                 {"into the end cut", {1, 0, -1}, {0, 0, 1}, INFINITY, true, 1, {0, 0, -1}},
                 {"length stops short of the cap", polar(45, 1, 2), {0, -1, 0}, 1.94f, false, 0, {}},
                 {"length reaches the cap exactly", polar(45, 1, 2), {0, -1, 0}, 1.95f, true, 1.95f, {0, 1, 0}},
                 {"down through the hole", polar(45, 0.3f, 2), {0, -1, 0}, INFINITY, false, 0, {}},
                 {"down through the gap", polar(180, 1, 2), {0, -1, 0}, INFINITY, false, 0, {}},
                 {"just outside the outer edge", polar(45, 1.51f, 2), {0, -1, 0}, INFINITY, false, 0, {}},
                 {"starting inside", polar(45, 1, 0), {0, -1, 0}, INFINITY, false, 0, {}},
                 {"pointing away", polar(45, 1, 2), {0, 1, 0}, INFINITY, false, 0, {}},
             });
}

TEST(ArcRay, NoLeakAlongSeamsOfTheFaces) {
  // Rays aimed exactly at edges between faces must still hit.
  const Shape s = arcShape(0.5f, 1.5f, 0, 90);
  // On an edge two faces meet, and if both rejected it through rounding, the ray would slip
  // between them. Which face answers is left open, so just the hit is checked.
  EXPECT_TRUE(intersectRay(s, polar(45, 1.5f, 1), {0, -1, 0}, INFINITY));         // top/outer edge
  EXPECT_TRUE(intersectRay(s, polar(0, 1.0f, 1), {0, -1, 0}, INFINITY));          // top/start edge
  // The float cosine of 90 degrees is not exactly zero, so this point can lie a hair outside the
  // end cut and still has to hit.
  EXPECT_TRUE(intersectRay(s, polar(90, 0.5f, 1), {0, -1, 0}, INFINITY));         // top/inner/end corner
  EXPECT_TRUE(intersectRay(s, polar(45, 3, 0.05f), -polar(45, 1, 0), INFINITY));  // outer/top edge
}

TEST(ArcRay, ReflexSpanAndSeamSpan) {
  // 270 degrees from yaw 0: the gap is 270..360 (the -x, +z quarter).
  const Shape reflex = arcShape(0, 1, 0, 270);
  EXPECT_TRUE(intersectRay(reflex, polar(180, 0.5f, 1), {0, -1, 0}, INFINITY));
  EXPECT_FALSE(intersectRay(reflex, polar(315, 0.5f, 1), {0, -1, 0}, INFINITY));
  const Shape seam = arcShape(0.2f, 1.6f, 345, 30);
  // The piece covers 345 to 15 across the seam. These yaws are one degree inside each end and in
  // the middle, and the next line tries one degree outside.
  for (float yaw : {346.0f, 0.0f, 14.0f}) EXPECT_TRUE(intersectRay(seam, polar(yaw, 1, 1), {0, -1, 0}, INFINITY));
  for (float yaw : {344.0f, 16.0f, 180.0f}) EXPECT_FALSE(intersectRay(seam, polar(yaw, 1, 1), {0, -1, 0}, INFINITY));
}

TEST(ShapeRay, SphereBoxCylinder) {
  Shape sphere;
  sphere.kind = ShapeKind::Sphere;
  sphere.sphere = {{1, 0, 0}, 0.5f};
  // The sphere's left side is at 1 - 0.5 = 0.5, so the ray from -2 travels 2.5 and a length of
  // 2.49 falls short.
  runRays(sphere, {
                      {"from the left", {-2, 0, 0}, {1, 0, 0}, INFINITY, true, 2.5f, {-1, 0, 0}},
                      {"short", {-2, 0, 0}, {1, 0, 0}, 2.49f, false, 0, {}},
                      {"from inside", {1, 0, 0}, {1, 0, 0}, INFINITY, false, 0, {}},
                      {"passing by", {-2, 0.6f, 0}, {1, 0, 0}, INFINITY, false, 0, {}},
                  });
  Shape box;
  box.kind = ShapeKind::Box;
  // The second vector holds half extents: the box reaches from y 0.75 to 1.25 and from z -1 to 1.
  box.box = {{0, 1, 0}, {0.5f, 0.25f, 1}};
  // The slanted ray covers 2 in z along a direction of length sqrt(1.01), so t is 2 * sqrt(1.01),
  // about 2.01. It arrives at y = 1.2, just under the top edge at 1.25.
  runRays(box, {
                   {"down onto the top", {0.2f, 3, 0.5f}, {0, -1, 0}, INFINITY, true, 1.75f, {0, 1, 0}},
                   {"into the +x face", {2, 1, 0}, {-1, 0, 0}, INFINITY, true, 1.5f, {1, 0, 0}},
                   {"slanted into -z", {0, 1, -3}, {0, 0.1f, 1}, INFINITY, true, 2.0f * std::sqrt(1.01f), {0, 0, -1}},
                   {"from inside", {0, 1, 0}, {0, -1, 0}, INFINITY, false, 0, {}},
                   {"missing", {0.6f, 3, 0}, {0, -1, 0}, INFINITY, false, 0, {}},
               });
  Shape cyl;
  cyl.kind = ShapeKind::Cylinder;
  // The last number is the half height, so the caps are at y -0.25 and 0.25. That is why the ray
  // at y 0.3 passes over.
  cyl.cylinder = {{2, 0, 0}, 0.5f, 0.25f};
  runRays(cyl, {
                   {"onto the top", {2, 1, 0.1f}, {0, -1, 0}, INFINITY, true, 0.75f, {0, 1, 0}},
                   {"into the side", {0, 0, 0}, {1, 0, 0}, INFINITY, true, 1.5f, {-1, 0, 0}},
                   {"over it", {0, 0.3f, 0}, {1, 0, 0}, INFINITY, false, 0, {}},
                   {"from inside", {2, 0, 0}, {1, 0, 0}, INFINITY, false, 0, {}},
               });
}

TEST(ShapeClosest, BoxAndCylinderInsideGoToTheNearestFace) {
  Shape box;
  box.kind = ShapeKind::Box;
  box.box = {{0, 0, 0}, {1, 0.1f, 1}};
  // The top face is 0.05 away and the +x face 0.5, so the way out is up.
  SurfacePoint sp = closestSurface(box, {0.5f, 0.05f, 0});
  expectVec(sp.normal, {0, 1, 0});
  EXPECT_NEAR(sp.distance, -0.05f, 1e-6f);
  sp = closestSurface(box, {2, 0, 0});
  expectVec(sp.point, {1, 0, 0});
  EXPECT_NEAR(sp.distance, 1, 1e-6f);
  Shape cyl;
  cyl.kind = ShapeKind::Cylinder;
  cyl.cylinder = {{1, 0, 1}, 0.5f, 1};
  // The point is 0.45 from the axis, so the wall is 0.05 away and the caps are 1 away.
  sp = closestSurface(cyl, {1.45f, 0, 1});
  expectVec(sp.normal, {1, 0, 0});
  EXPECT_NEAR(sp.distance, -0.05f, 1e-5f);
  // This point is on the axis, where no sideways direction exists to normalise. The answer must
  // still be the cap point straight below.
  sp = closestSurface(cyl, {1, 3, 1});
  expectVec(sp.point, {1, 1, 1});
}
