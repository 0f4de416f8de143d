// MeshRenderer: draws a shared mesh with a shared material at its object's transform; shown
// while the component is enabled and its object active.
#pragma once
#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_registry.h"

namespace eng {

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

  void onCreate() override { enlist(); }
  void onDestroy() override { unlist(); }

 private:
  MeshPtr mesh_;
  MaterialPtr material_;
  bool ownsMaterial_ = false;
};

}  // namespace eng
