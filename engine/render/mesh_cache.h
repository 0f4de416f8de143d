// Shared procedural meshes: each shape is built once per distinct set of parameters and
// handed out by pointer, so a tower of identical ring pieces holds one mesh.
#pragma once
#include <array>
#include <cstddef>
#include <unordered_map>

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
    std::array<float, 12> values;
    bool operator==(const Key& o) const { return shape == o.shape && values == o.values; }
  };
  // A level build looks up hundreds of pieces: hashed, not searched through a tree.
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  template <class Build>
  MeshPtr get(const Key& key, Build&& build);

  std::unordered_map<Key, MeshPtr, KeyHash> meshes_;
};

}  // namespace eng
