// Arc pieces and anchors.
#include "game/scenes/ring_pieces.h"

#include "engine/physics/physics.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_renderer.h"
#include "game/scenes/layers.h"

namespace rf {

// Builds ring nodes placed by yaw in their parent's space. MakeArcPiece gives the drawn mesh and
// the collider the same radii, span and thickness, so the two agree; both run from -span/2 to
// span/2, and the node's turn brings them to the centre angle. MakeAnchor makes a bare node with
// the same yaw convention.
eng::GameObject& MakeArcPiece(eng::World& w, eng::Transform* parent, std::string_view tag, float center, float span,
                              const RingGeometry& g, const eng::MaterialPtr& material, RingPiece* piece) {
  eng::GameObject& o = w.createObject(std::string(tag), parent);
  o.setTag(std::string(tag));
  o.setLayer(kRingLayer);
  o.transform().setLocalEulerAngles({0, center, 0});
  eng::ArcPrismDesc mesh;
  mesh.innerRadius = g.innerRadius;
  mesh.outerRadius = g.outerRadius;
  mesh.startAngle = -span / 2;
  mesh.span = span;
  mesh.thickness = g.thickness;
  mesh.segmentsPerDegree = 0.125f;
  auto* renderer = o.addComponent<eng::MeshRenderer>(eng::MeshCache::instance().arcPrism(mesh), material);
  if (piece) {
    piece->renderer = renderer;
    piece->shape = mesh;
    // Keeps hold of the mesh as built, even when the renderer is given another one later.
    piece->whole = renderer->mesh();
  }
  eng::ArcColliderDesc col;
  col.innerRadius = g.innerRadius;
  col.outerRadius = g.outerRadius;
  col.startAngle = -span / 2;
  col.span = span;
  col.thickness = g.thickness;
  o.addComponent<eng::ArcCollider>(col);
  return o;
}

eng::Transform& MakeAnchor(eng::World& w, eng::Transform* parent, const std::string& name, float angle, float radius,
                           float height) {
  eng::GameObject& o = w.createObject(name, parent);
  const float r = glm::radians(angle);
  // Yaw 0 lies on +z and 90 on +x: angle 90 with radius 0.5 gives (0.5, height, 0).
  o.transform().setLocalPosition({radius * std::sin(r), height, radius * std::cos(r)});
  o.transform().setLocalEulerAngles({0, angle, 0});
  return o.transform();
}

}  // namespace rf
