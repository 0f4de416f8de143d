// Procedural shapes with normals and uvs: arc prism (annular-sector prism), cylinder, sphere,
// cone (spike), box and a flat quad. Lengths in local units, angles in degrees.
#pragma once
#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace eng {

// An annular sector swept about +y, like a slice of a ring. Angles are yaws: 0 = +z, a
// positive yaw turns toward +x; the sector runs from `startAngle` to `startAngle + span`.
// The prism is centred on y = 0 (from -thickness/2 to +thickness/2). The two cut faces are
// capped unless the span closes the circle. An inner radius of 0 gives a pie slice.
struct ArcPrismDesc {
  float innerRadius = 0.5f;
  float outerRadius = 1.5f;
  float startAngle = 0.0f;  // degrees
  float span = 45.0f;       // degrees, (0, 360]
  float thickness = 0.2f;
  float segmentsPerDegree = 0.2f;  // one segment per 5 degrees
};

// Axis along y, centred on the origin.
struct CylinderDesc {
  float radius = 0.5f;
  float height = 1.0f;
  int segments = 32;
  bool caps = true;
};

struct SphereDesc {
  float radius = 0.5f;
  int segments = 32;  // around y
  int rings = 16;     // pole to pole
};

// A spike: round base on y = 0, tip at y = height.
struct ConeDesc {
  float radius = 0.5f;
  float height = 1.0f;
  int segments = 24;
};

// Centred on the origin.
struct BoxDesc {
  glm::vec3 size{1.0f};
};

// Flat in the xz plane, facing +y, centred; uv (0,0) at (-x, -z), u along x, v along z.
struct QuadDesc {
  glm::vec2 size{1.0f};  // x, z
};

Mesh buildArcPrism(const ArcPrismDesc& desc);
Mesh buildCylinder(const CylinderDesc& desc);
Mesh buildSphere(const SphereDesc& desc);
Mesh buildCone(const ConeDesc& desc);
Mesh buildBox(const BoxDesc& desc);
Mesh buildQuad(const QuadDesc& desc);

// Segments an arc prism of this span gets (at least 1).
int arcPrismSegments(const ArcPrismDesc& desc);

}  // namespace eng
