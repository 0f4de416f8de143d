// Mesh storage: bounds and process-unique ids.
#include "engine/render/mesh.h"

#include <cassert>

#include "engine/render/yaw_sectors.h"

namespace eng {

namespace {
// Builds meshes with local bounds and ids counted up from 1, and remembers which ids a back-end
// must let go. A mesh marked as copied adds its id to a shared list when destroyed; the reader of
// that list clears it after freeing its copies.
std::uint32_t nextMeshId = 1;

// Never destroyed: meshes held by other statics are freed at exit after it would be.
std::vector<std::uint32_t>& releasedIds() {
  static auto* ids = [] {
    auto* v = new std::vector<std::uint32_t>;
    v->reserve(8192);
    return v;
  }();
  return *ids;
}
}  // namespace

Mesh::Mesh(Mesh&& other) noexcept
    : vertices_(std::move(other.vertices_)),
      indices_(std::move(other.indices_)),
      sectors_(std::move(other.sectors_)),
      min_(other.min_),
      max_(other.max_),
      id_(other.id_),
      copied_(other.copied_) {
  // The id now belongs to the new mesh. Clearing the flag keeps the moved-from destructor from
  // listing it as released while the new mesh still uses it.
  other.id_ = 0;
  other.copied_ = false;
}

Mesh::~Mesh() {
  if (copied_) releasedIds().push_back(id_);
}

const std::vector<std::uint32_t>& releasedMeshIds() { return releasedIds(); }
void clearReleasedMeshIds() { releasedIds().clear(); }

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)), id_(nextMeshId++) {
  assert(indices_.size() % 3 == 0);
  if (vertices_.empty()) return;
  // Starting from a real vertex rather than zero keeps the origin out of the bounds of a mesh that
  // lies away from it.
  min_ = max_ = vertices_[0].position;
  for (const MeshVertex& v : vertices_) {
    min_ = glm::min(min_, v.position);
    max_ = glm::max(max_, v.position);
  }
#ifndef NDEBUG
  for (std::uint32_t i : indices_) assert(i < vertices_.size());
#endif
}

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices,
           std::unique_ptr<const YawSectors> sectors)
    : Mesh(std::move(vertices), std::move(indices)) {
  sectors_ = std::move(sectors);
}

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices,
           std::unique_ptr<const YawSectors> sectors, const glm::vec3& boundsMin, const glm::vec3& boundsMax)
    : vertices_(std::move(vertices)),
      indices_(std::move(indices)),
      sectors_(std::move(sectors)),
      min_(boundsMin),
      max_(boundsMax),
      id_(nextMeshId++) {
  assert(indices_.size() % 3 == 0);
#ifndef NDEBUG
  // The given bounds are taken as they are and checked only in debug builds. They may be looser
  // than the vertices but must contain them all.
  for (const MeshVertex& v : vertices_)
    assert(glm::all(glm::greaterThanEqual(v.position, min_)) && glm::all(glm::lessThanEqual(v.position, max_)));
  for (std::uint32_t i : indices_) assert(i < vertices_.size());
#endif
}

const std::vector<std::uint32_t>& Mesh::drawIndices() const { return sectors_ ? sectors_->drawIndices : indices_; }

}  // namespace eng
