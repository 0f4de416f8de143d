// Shared procedural meshes: each shape is built once per distinct set of parameters and
// handed out by pointer, so a tower of identical ring pieces holds one mesh.
#pragma once
#include <array>
#include <map>

#include "engine/render/mesh_shapes.h"

namespace eng {

class MeshCache {
 public:
  static MeshCache& instance();

  MeshPtr arcPrism(const ArcPrismDesc& desc);
  MeshPtr cylinder(const CylinderDesc& desc);
  MeshPtr sphere(const SphereDesc& desc);
  MeshPtr cone(const ConeDesc& desc);
  MeshPtr box(const BoxDesc& desc);
  MeshPtr quad(const QuadDesc& desc);

  std::size_t size() const { return meshes_.size(); }
  // Forgets every cached mesh (renderers keep the ones they hold).
  void clear() { meshes_.clear(); }

 private:
  struct Key {
    int shape;
    std::array<float, 11> values;
    bool operator<(const Key& o) const { return shape != o.shape ? shape < o.shape : values < o.values; }
  };
  template <class Build>
  MeshPtr get(const Key& key, Build&& build);

  std::map<Key, MeshPtr> meshes_;
};

}  // namespace eng
