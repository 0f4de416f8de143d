// Geometry of the arc prism (a ring piece): an annular sector about the y axis, extruded along y.
// Faces: top and bottom caps, outer and inner walls within the span, and the two cut faces.
#include <algorithm>
#include <cmath>

#include "engine/physics/shapes.h"

namespace eng::phys {

namespace {

constexpr float kTiny = 1e-9f;

// Outward normals of the cut faces: the start face looks toward smaller yaws, the end face
// toward larger ones.
glm::vec3 startNormal(const ArcShape& s) { return {-s.startDir.z, 0, s.startDir.x}; }
glm::vec3 endNormal(const ArcShape& s) { return {s.endDir.z, 0, -s.endDir.x}; }

// Nearest point of a cut face (the rectangle radii x heights along `dir`).
glm::vec3 faceClosest(const ArcShape& s, const glm::vec3& dir, const glm::vec3& p) {
  const float u = std::clamp(p.x * dir.x + p.z * dir.z, s.innerRadius, s.outerRadius);
  return {dir.x * u, std::clamp(p.y, s.y0, s.y1), dir.z * u};
}

}  // namespace

ArcShape makeArc(float innerRadius, float outerRadius, float startYawDeg, float spanDeg, float y0, float y1) {
  ArcShape a;
  a.innerRadius = std::max(0.0f, innerRadius);
  a.outerRadius = std::max(a.innerRadius, outerRadius);
  a.y0 = std::min(y0, y1);
  a.y1 = std::max(y0, y1);
  spanDeg = std::max(0.0f, spanDeg);
  a.full = spanDeg >= 360.0f - 1e-4f;
  a.reflex = spanDeg > 180.0f;
  a.startDir = yawDirection(startYawDeg);
  a.endDir = yawDirection(startYawDeg + spanDeg);
  a.midDir = yawDirection(startYawDeg + spanDeg * 0.5f);
  return a;
}

bool inSpan(const ArcShape& s, const glm::vec3& p, float slack) {
  if (s.full) return true;
  if (!s.reflex) return yawCross(s.startDir, p) >= -slack && yawCross(p, s.endDir) >= -slack;
  // A reflex span is everything but the (convex) wedge from its end round to its start.
  return !(yawCross(s.endDir, p) > slack && yawCross(p, s.startDir) > slack);
}

bool contains(const ArcShape& s, const glm::vec3& p) {
  if (!(p.y > s.y0 && p.y < s.y1)) return false;
  const float rho2 = p.x * p.x + p.z * p.z;
  if (!(rho2 < s.outerRadius * s.outerRadius)) return false;
  if (s.innerRadius > 0 && !(rho2 > s.innerRadius * s.innerRadius)) return false;
  return inSpan(s, p);
}

SurfacePoint closestSurface(const ArcShape& s, const glm::vec3& p) {
  const float rho = std::sqrt(p.x * p.x + p.z * p.z);
  const glm::vec3 radial = rho > kTiny ? glm::vec3(p.x / rho, 0, p.z / rho) : s.midDir;
  SurfacePoint out;
  if (inSpan(s, p)) {
    const float rc = std::clamp(rho, s.innerRadius, s.outerRadius);
    const float yc = std::clamp(p.y, s.y0, s.y1);
    if (rc != rho || yc != p.y) {
      out.point = radial * rc + glm::vec3(0, yc, 0);
      const glm::vec3 v = p - out.point;
      out.distance = glm::length(v);
      out.normal = out.distance > kTiny ? v / out.distance : (yc != p.y ? glm::vec3(0, p.y > yc ? 1 : -1, 0) : radial);
      return out;
    }
    // Inside: the nearest face wins.
    float best = s.y1 - p.y;
    out.point = {p.x, s.y1, p.z};
    out.normal = {0, 1, 0};
    auto take = [&](float d, const glm::vec3& q, const glm::vec3& n) {
      if (d < best) {
        best = d;
        out.point = q;
        out.normal = n;
      }
    };
    take(p.y - s.y0, {p.x, s.y0, p.z}, {0, -1, 0});
    take(s.outerRadius - rho, radial * s.outerRadius + glm::vec3(0, p.y, 0), radial);
    if (s.innerRadius > 0) take(rho - s.innerRadius, radial * s.innerRadius + glm::vec3(0, p.y, 0), -radial);
    if (!s.full) {
      const glm::vec3 qs = faceClosest(s, s.startDir, p);
      take(glm::length(p - qs), qs, startNormal(s));
      const glm::vec3 qe = faceClosest(s, s.endDir, p);
      take(glm::length(p - qe), qe, endNormal(s));
    }
    out.distance = -best;
    return out;
  }
  // Outside the span: the nearest point lies on one of the cut faces.
  const glm::vec3 qs = faceClosest(s, s.startDir, p);
  const glm::vec3 qe = faceClosest(s, s.endDir, p);
  const float ds = glm::length(p - qs);
  const float de = glm::length(p - qe);
  const bool useStart = ds <= de;
  out.point = useStart ? qs : qe;
  out.distance = useStart ? ds : de;
  out.normal = out.distance > kTiny ? (p - out.point) / out.distance : (useStart ? startNormal(s) : endNormal(s));
  return out;
}

std::optional<ShapeRayHit> intersectRay(const ArcShape& s, const glm::vec3& o, const glm::vec3& d, float maxT) {
  if (contains(s, o)) return std::nullopt;
  // Faces are accepted a hair beyond their edges so that no ray slips through a seam.
  const float eps = 1e-5f * (1.0f + s.outerRadius);
  const float ri2 = s.innerRadius * s.innerRadius;
  const float ro2 = s.outerRadius * s.outerRadius;
  float best = maxT;
  bool found = false;
  glm::vec3 normal(0, 1, 0);
  auto consider = [&](float t, const glm::vec3& n) {
    if (t >= 0 && t <= best) {
      best = t;
      normal = n;
      found = true;
    }
  };
  auto onCap = [&](const glm::vec3& q) {
    const float r2 = q.x * q.x + q.z * q.z;
    const float lo = std::max(0.0f, s.innerRadius - eps);
    const float hi = s.outerRadius + eps;
    return r2 >= lo * lo && r2 <= hi * hi && inSpan(s, q, eps);
  };
  auto inHeight = [&](float y) { return y >= s.y0 - eps && y <= s.y1 + eps; };

  if (d.y < 0) {
    const float t = (s.y1 - o.y) / d.y;
    if (t >= 0 && t <= best && onCap(o + d * t)) consider(t, {0, 1, 0});
  } else if (d.y > 0) {
    const float t = (s.y0 - o.y) / d.y;
    if (t >= 0 && t <= best && onCap(o + d * t)) consider(t, {0, -1, 0});
  }

  const float a = d.x * d.x + d.z * d.z;
  if (a > 0) {
    const float b = o.x * d.x + o.z * d.z;
    const float oo = o.x * o.x + o.z * o.z;
    // Outer wall: entered where the ray comes into the outer cylinder.
    float disc = b * b - a * (oo - ro2);
    if (disc >= 0) {
      const float t = (-b - std::sqrt(disc)) / a;
      if (t >= 0 && t <= best) {
        const glm::vec3 q = o + d * t;
        if (inHeight(q.y) && inSpan(s, q, eps)) consider(t, glm::vec3(q.x, 0, q.z) / s.outerRadius);
      }
    }
    // Inner wall: entered where the ray leaves the hole.
    if (s.innerRadius > 0) {
      disc = b * b - a * (oo - ri2);
      if (disc >= 0) {
        const float t = (-b + std::sqrt(disc)) / a;
        if (t >= 0 && t <= best) {
          const glm::vec3 q = o + d * t;
          if (inHeight(q.y) && inSpan(s, q, eps)) consider(t, -glm::vec3(q.x, 0, q.z) / s.innerRadius);
        }
      }
    }
  }

  if (!s.full) {
    auto cutFace = [&](const glm::vec3& dir, const glm::vec3& n) {
      const float dn = glm::dot(d, n);
      if (dn >= 0) return;  // leaving or parallel
      const float t = -glm::dot(o, n) / dn;
      if (!(t >= 0 && t <= best)) return;
      const glm::vec3 q = o + d * t;
      const float u = q.x * dir.x + q.z * dir.z;
      if (u >= s.innerRadius - eps && u <= s.outerRadius + eps && inHeight(q.y)) consider(t, n);
    };
    cutFace(s.startDir, startNormal(s));
    cutFace(s.endDir, endNormal(s));
  }
  if (!found) return std::nullopt;
  return ShapeRayHit{best, normal};
}

}  // namespace eng::phys
