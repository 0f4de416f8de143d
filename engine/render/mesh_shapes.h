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
//
// Faces nothing can see may be left out: a depth test hides them, but a software rasteriser
// still pays for every pixel they cover. A ring stacked close under another shows only an
// outer rim of its top (seen through the gap between them), and an inner wall pressed
// against a pole never shows; a piece that may come loose needs its whole shape back.
enum ArcFaces : unsigned {
  kArcTop = 1u << 0,
  kArcBottom = 1u << 1,
  kArcOuterWall = 1u << 2,
  kArcInnerWall = 1u << 3,
  kArcCuts = 1u << 4,  // the two cut faces of a partial ring
  kArcAllFaces = (1u << 5) - 1,
};

struct ArcPrismDesc {
  float innerRadius = 0.5f;
  float outerRadius = 1.5f;
  float startAngle = 0.0f;  // degrees
  float span = 45.0f;       // degrees, (0, 360]
  float thickness = 0.2f;
  float segmentsPerDegree = 0.2f;  // one segment per 5 degrees
  unsigned faces = kArcAllFaces;   // ArcFaces
  // With a top: how far it reaches in from the outer edge (0, or the ring's width or more,
  // is all of it; its inner edge runs in chords, reaching at most a tenth further in). The rest
  // is left for a ring lying close above to hide...
  float topRim = 0.0f;
  // ...except over these yaws (say under a see-through piece above), where the top stays
  // whole (or to `topOpenRim`): from `topOpenStart` over `topOpenSpan` degrees, widened to whole
  // segments.
  float topOpenStart = 0.0f;
  float topOpenSpan = 0.0f;
  // How far in from the outer edge the top reaches over those yaws (0: all the way).
  float topOpenRim = 0.0f;
  // A radius the top and the cut faces are cut at (0: none), so that a mesh sorted by yaw can
  // tell their inner parts from the rest by their corners.
  float radialCut = 0.0f;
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
