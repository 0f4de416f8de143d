// Collision shapes in their own rigid frame (no scale): closest surface points, containment and
// ray intersection. Pure geometry, used by the colliders and tested on its own.
#pragma once
#include <glm/glm.hpp>
#include <optional>

namespace eng::phys {

struct SphereShape {
  glm::vec3 center{0.0f};
  float radius = 0.5f;
};

struct BoxShape {
  glm::vec3 center{0.0f};
  glm::vec3 halfSize{0.5f};
};

// An annular sector extruded along y: radii about the local y axis, yaws in degrees
// (yaw 0 = +z, positive toward +x), spanning [startYaw, startYaw + span].
struct ArcShape {
  float innerRadius = 0;
  float outerRadius = 1;
  float y0 = -0.05f, y1 = 0.05f;  // bottom and top cap heights
  bool full = true;               // span >= 360: no cut faces
  bool reflex = false;            // span > 180
  glm::vec3 startDir{0, 0, 1};    // unit, in the xz plane
  glm::vec3 endDir{0, 0, 1};
  glm::vec3 midDir{0, 0, 1};
};
ArcShape makeArc(float innerRadius, float outerRadius, float startYawDeg, float spanDeg, float y0, float y1);

// A y-axis cylinder.
struct CylinderShape {
  glm::vec3 center{0.0f};
  float radius = 0.5f;
  float halfHeight = 0.5f;
};

enum class ShapeKind { Sphere, Box, Arc, Cylinder };

struct Shape {
  ShapeKind kind = ShapeKind::Sphere;
  SphereShape sphere;
  BoxShape box;
  ArcShape arc;
  CylinderShape cylinder;
};

// Nearest point of the shape's surface to p, the outward normal there (for p outside: the unit
// vector from that point to p) and the signed distance (negative inside).
struct SurfacePoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0, 1, 0};
  float distance = 0;
};

struct ShapeRayHit {
  float t = 0;                // ray parameter: origin + t * dir
  glm::vec3 normal{0, 1, 0};  // outward normal of the face entered
};

SurfacePoint closestSurface(const Shape& s, const glm::vec3& p);
bool contains(const Shape& s, const glm::vec3& p);
// First entry of the ray into the solid with 0 <= t <= maxT (maxT may be infinite). A ray that
// starts inside the solid hits nothing.
std::optional<ShapeRayHit> intersectRay(const Shape& s, const glm::vec3& origin, const glm::vec3& dir, float maxT);

// Per-kind forms, used by the dispatchers above and by tests.
SurfacePoint closestSurface(const SphereShape& s, const glm::vec3& p);
SurfacePoint closestSurface(const BoxShape& s, const glm::vec3& p);
SurfacePoint closestSurface(const ArcShape& s, const glm::vec3& p);
bool contains(const SphereShape& s, const glm::vec3& p);
bool contains(const BoxShape& s, const glm::vec3& p);
bool contains(const ArcShape& s, const glm::vec3& p);
std::optional<ShapeRayHit> intersectRay(const SphereShape& s, const glm::vec3& o, const glm::vec3& d, float maxT);
std::optional<ShapeRayHit> intersectRay(const BoxShape& s, const glm::vec3& o, const glm::vec3& d, float maxT);
std::optional<ShapeRayHit> intersectRay(const ArcShape& s, const glm::vec3& o, const glm::vec3& d, float maxT);

// Yaw-sense cross product of two xz directions: > 0 when b lies at a larger yaw than a.
inline float yawCross(const glm::vec3& a, const glm::vec3& b) { return a.z * b.x - a.x * b.z; }
// Unit direction of a yaw in degrees.
glm::vec3 yawDirection(float yawDeg);
// True when the xz direction of p lies inside the arc's angular range (within `slack` units
// measured at p's radius; points on the axis count as inside).
bool inSpan(const ArcShape& s, const glm::vec3& p, float slack = 0);

}  // namespace eng::phys
