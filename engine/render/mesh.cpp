// Mesh storage: bounds and process-unique ids.
#include "engine/render/mesh.h"

#include <cassert>

namespace eng {

namespace {
std::uint32_t nextMeshId = 1;
}

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)), id_(nextMeshId++) {
  assert(indices_.size() % 3 == 0);
  if (vertices_.empty()) return;
  min_ = max_ = vertices_[0].position;
  for (const MeshVertex& v : vertices_) {
    min_ = glm::min(min_, v.position);
    max_ = glm::max(max_, v.position);
  }
#ifndef NDEBUG
  for (std::uint32_t i : indices_) assert(i < vertices_.size());
#endif
}

}  // namespace eng
