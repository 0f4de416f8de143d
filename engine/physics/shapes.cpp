// Sphere, box and cylinder geometry, and the per-kind dispatch of the shape queries.
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>

namespace eng::phys {

namespace {

// A cylinder is a full annulus with no hole, moved off the axis.
ArcShape cylinderAsArc(const CylinderShape& c) {
  ArcShape a;
  a.innerRadius = 0;
  a.outerRadius = c.radius;
  // Only the height of the centre goes into the arc. Callers must also subtract offAxis from the
  // query point, or the cylinder would sit on the axis.
  a.y0 = c.center.y - c.halfHeight;
  a.y1 = c.center.y + c.halfHeight;
  a.full = true;
  return a;
}
// y is 0 because y0 and y1 already include the centre's height; shifting by it again would count
// it twice.
glm::vec3 offAxis(const CylinderShape& c) { return {c.center.x, 0, c.center.z}; }

}  // namespace

glm::vec3 yawDirection(float yawDeg) {
  const float r = glm::radians(yawDeg);
  // Yaw 0 gives (0, 0, 1) and yaw 90 gives (1, 0, 0).
  return {std::sin(r), 0, std::cos(r)};
}

// The distance is signed: a point 0.5 from the centre of a sphere of radius 2 gets -1.5.
SurfacePoint closestSurface(const SphereShape& s, const glm::vec3& p) {
  const glm::vec3 v = p - s.center;
  const float len = glm::length(v);
  SurfacePoint out;
  // At the centre no direction is nearer than another, so up is used instead of dividing by almost
  // nothing.
  out.normal = len > 1e-9f ? v / len : glm::vec3(0, 1, 0);
  out.point = s.center + out.normal * s.radius;
  out.distance = len - s.radius;
  return out;
}

SurfacePoint closestSurface(const BoxShape& s, const glm::vec3& p) {
  const glm::vec3 q = p - s.center;
  const glm::vec3 clamped = glm::clamp(q, -s.halfSize, s.halfSize);
  SurfacePoint out;
  // Clamping changes only a point outside the box; one inside or on a face falls through to the
  // face search.
  if (clamped != q) {
    const glm::vec3 v = q - clamped;
    const float d = glm::length(v);
    out.point = s.center + clamped;
    out.normal = v / d;
    out.distance = d;
    return out;
  }
  // Inside: leave through the nearest face.
  int axis = 0;
  // With half sizes (1, 2, 3) and q = (0.5, 0, 0) the gaps are 0.5, 2 and 3, so the point leaves
  // through +x at distance -0.5. Equal gaps go to the earlier axis.
  float best = s.halfSize.x - std::abs(q.x);
  for (int i = 1; i < 3; ++i) {
    const float gap = s.halfSize[i] - std::abs(q[i]);
    if (gap < best) {
      best = gap;
      axis = i;
    }
  }
  // A coordinate of exactly 0 takes the positive face, so the normal is never zero.
  const float sign = q[axis] < 0 ? -1.0f : 1.0f;
  glm::vec3 onFace = q;
  onFace[axis] = sign * s.halfSize[axis];
  out.point = s.center + onFace;
  out.normal = glm::vec3(0);
  out.normal[axis] = sign;
  out.distance = -best;
  return out;
}

bool contains(const SphereShape& s, const glm::vec3& p) {
  const glm::vec3 v = p - s.center;
  // Strict, so a point on the surface is not inside. Comparing squares saves the root.
  return glm::dot(v, v) < s.radius * s.radius;
}

bool contains(const BoxShape& s, const glm::vec3& p) {
  const glm::vec3 q = glm::abs(p - s.center);
  return q.x < s.halfSize.x && q.y < s.halfSize.y && q.z < s.halfSize.z;
}

// Solves a*t^2 + 2*b*t + c = 0 and takes the smaller root, the entry. From (0, 0, -5) along +z at
// a unit sphere on the origin: c = 24, b = -5, a = 1, disc = 1, so t = 4.
std::optional<ShapeRayHit> intersectRay(const SphereShape& s, const glm::vec3& o, const glm::vec3& d, float maxT) {
  const glm::vec3 m = o - s.center;
  const float c = glm::dot(m, m) - s.radius * s.radius;
  if (c < 0) return std::nullopt;  // starts inside
  const float b = glm::dot(m, d);
  if (b > 0) return std::nullopt;  // outside and moving away
  const float a = glm::dot(d, d);
  const float disc = b * b - a * c;
  // A zero direction gets past the test on b, so a must be checked before the division.
  if (disc < 0 || a <= 0) return std::nullopt;
  const float t = (-b - std::sqrt(disc)) / a;
  if (t < 0 || t > maxT) return std::nullopt;
  return ShapeRayHit{t, glm::normalize(m + d * t)};
}

// Intersects the ray's t ranges between each pair of faces: the latest entry and the earliest exit
// bound the hit. For a box from -1 to 1 and a ray from (-3, 0, 0) along +x, x gives 2 to 4, so the
// hit is at 2 with normal (-1, 0, 0).
std::optional<ShapeRayHit> intersectRay(const BoxShape& s, const glm::vec3& o, const glm::vec3& d, float maxT) {
  if (contains(s, o)) return std::nullopt;
  const glm::vec3 lo = s.center - s.halfSize;
  const glm::vec3 hi = s.center + s.halfSize;
  float tEnter = 0;
  // Starting from maxT makes a box beyond the limit fail the same test as a miss.
  float tExit = maxT;
  int enterAxis = -1;
  float enterSign = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces is between them for its whole length or not at all, and
    // dividing by 0 would give no usable t.
    if (d[i] == 0) {
      if (o[i] < lo[i] || o[i] > hi[i]) return std::nullopt;
      continue;
    }
    float t1 = (lo[i] - o[i]) / d[i];
    float t2 = (hi[i] - o[i]) / d[i];
    float sign = -1;  // entering through the low face
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1;
    }
    // Equality counts, so a ray starting on a face and heading inward still gets an entry axis at
    // t = 0.
    if (t1 >= tEnter) {
      tEnter = t1;
      enterAxis = i;
      enterSign = sign;
    }
    tExit = std::min(tExit, t2);
    if (tEnter > tExit) return std::nullopt;
  }
  if (enterAxis < 0) return std::nullopt;  // the origin lies on the box: no entry face
  glm::vec3 n(0);
  n[enterAxis] = enterSign;
  return ShapeRayHit{tEnter, n};
}

SurfacePoint closestSurface(const Shape& s, const glm::vec3& p) {
  switch (s.kind) {
    case ShapeKind::Sphere:
      return closestSurface(s.sphere, p);
    case ShapeKind::Box:
      return closestSurface(s.box, p);
    case ShapeKind::Arc:
      return closestSurface(s.arc, p);
    case ShapeKind::Cylinder: {
      const glm::vec3 off = offAxis(s.cylinder);
      SurfacePoint sp = closestSurface(cylinderAsArc(s.cylinder), p - off);
      // Only the point has to be moved back; a shift changes neither the normal nor the distance.
      sp.point += off;
      return sp;
    }
  }
  return {};
}

bool contains(const Shape& s, const glm::vec3& p) {
  switch (s.kind) {
    case ShapeKind::Sphere:
      return contains(s.sphere, p);
    case ShapeKind::Box:
      return contains(s.box, p);
    case ShapeKind::Arc:
      return contains(s.arc, p);
    case ShapeKind::Cylinder:
      return contains(cylinderAsArc(s.cylinder), p - offAxis(s.cylinder));
  }
  return false;
}

std::optional<ShapeRayHit> intersectRay(const Shape& s, const glm::vec3& o, const glm::vec3& d, float maxT) {
  switch (s.kind) {
    case ShapeKind::Sphere:
      return intersectRay(s.sphere, o, d, maxT);
    case ShapeKind::Box:
      return intersectRay(s.box, o, d, maxT);
    case ShapeKind::Arc:
      return intersectRay(s.arc, o, d, maxT);
    case ShapeKind::Cylinder:
      // Shifting the origin alone is enough: t and the normal come out the same, so the hit needs
      // no correction.
      return intersectRay(cylinderAsArc(s.cylinder), o - offAxis(s.cylinder), d, maxT);
  }
  return std::nullopt;
}

}  // namespace eng::phys
