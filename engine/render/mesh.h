// CPU-side triangle meshes: interleaved position / normal / uv vertices and 32-bit indices.
// Immutable once built and shared by pointer; the GLES3 back-end uploads each one once.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace eng {

struct YawSectors;

struct MeshVertex {
  glm::vec3 position{0.0f};   // local units
  glm::vec3 normal{0, 1, 0};  // unit length
  glm::vec2 uv{0.0f};
};

class Mesh {
 public:
  // Triangles are wound so that (b - a) x (c - a) points along the outward normal.
  Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);
  // Triangles sorted by yaw, drawn as `sectors` lays them out (see yaw_sectors.h).
  Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices, std::unique_ptr<const YawSectors> sectors);
  // The same, with bounds the caller knows already (the union of the parts it was joined from).
  Mesh(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices, std::unique_ptr<const YawSectors> sectors,
       const glm::vec3& boundsMin, const glm::vec3& boundsMax);
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;
  Mesh(Mesh&& other) noexcept;  // the moved-from mesh is left empty and must not be drawn
  ~Mesh();

  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  std::size_t triangleCount() const { return indices_.size() / 3; }
  const YawSectors* yawSectors() const { return sectors_.get(); }
  // What the GPU is given: the indices, or those of the yaw sectors (see yaw_sectors.h).
  const std::vector<std::uint32_t>& drawIndices() const;
  // Axis-aligned local bounds (both zero for an empty mesh).
  const glm::vec3& boundsMin() const { return min_; }
  const glm::vec3& boundsMax() const { return max_; }
  glm::vec3 center() const { return (min_ + max_) * 0.5f; }
  // Unique per mesh for the process; the back-end keys its GPU copies by it.
  std::uint32_t id() const { return id_; }
  // A back-end made a copy of this mesh: its id is listed in releasedMeshIds() when it goes.
  // Meshes no back-end copied (all of them headless) are freed without a trace.
  void markCopied() const { copied_ = true; }

 private:
  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::unique_ptr<const YawSectors> sectors_;
  glm::vec3 min_{0.0f};
  glm::vec3 max_{0.0f};
  std::uint32_t id_;
  mutable bool copied_ = false;
};

using MeshPtr = std::shared_ptr<const Mesh>;

// Ids of the copied meshes (Mesh::markCopied) freed since the list was last cleared, for the
// back-end to free its copies. It keeps room for thousands, so freeing a mesh in a running
// level does not allocate.
const std::vector<std::uint32_t>& releasedMeshIds();
void clearReleasedMeshIds();

}  // namespace eng
