// MeshRenderer: draws a shared mesh with a shared material at its object's transform; shown
// while the component is enabled and its object active.
#pragma once
#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_registry.h"
#include "engine/render/yaw_sectors.h"

namespace eng {

class MeshRenderer;

// What else in the scene hides sectors of a mesh sorted by yaw from the eye, worked out each
// frame by whoever knows the scene's shape: `hide` clears in `shown` (the sectors that face an
// eye at `localEye`, in the mesh's own space) the bits of those the scene hides, never one that
// may show. A plain function and its owner, so a build that never sets one carries no code for it.
struct SectorOcclusion {
  using Hide = void (*)(const void* owner, const MeshRenderer& r, const YawSectors& sectors, const glm::vec3& localEye,
                        YawSectors::Masks& shown);
  Hide hide = nullptr;
  const void* owner = nullptr;
};

class MeshRenderer : public Component, public Registered<MeshRenderer> {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh_(std::move(mesh)), material_(std::move(material)) {}

  const MeshPtr& mesh() const { return mesh_; }
  void setMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }
  const MaterialPtr& material() const { return material_; }
  void setMaterial(MaterialPtr material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
  }
  // A copy of the shared material owned by this renderer alone (for per-object colour
  // animation); made on the first call, reused after.
  Material& ownMaterial();

  // Among transparent renderers at the same depth, higher draws later (on top).
  int sortingOrder = 0;
  // For a mesh sorted by yaw: asked each frame which of the sectors facing the eye are hidden.
  SectorOcclusion occlusion;

  void onCreate() override { enlist(); }
  void onDestroy() override { unlist(); }

 private:
  MeshPtr mesh_;
  MaterialPtr material_;
  bool ownsMaterial_ = false;
};

}  // namespace eng
