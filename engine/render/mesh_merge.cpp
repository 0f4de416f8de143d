// Joining meshes.
#include "engine/render/mesh_merge.h"

#include <cassert>
#include <glm/gtc/matrix_inverse.hpp>

namespace eng {

// Bakes each part's transform into its vertices and appends them to one list, offsetting the
// part's indices to match. A first pass adds up the sizes so that each list is allocated once.
// Parts with a null mesh are skipped in both passes, and no parts at all gives an empty mesh.
Mesh mergeMeshes(std::span<const MeshPart> parts) {
  std::size_t vertexCount = 0, indexCount = 0;
  for (const MeshPart& p : parts)
    if (p.mesh) vertexCount += p.mesh->vertices().size(), indexCount += p.mesh->indices().size();
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  vertices.reserve(vertexCount);
  indices.reserve(indexCount);
  for (const MeshPart& p : parts) {
    if (!p.mesh) continue;
    assert(!p.mesh->yawSectors() && "join meshes before sorting them by yaw");
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scale; it
    // needs an invertible transform.
    const glm::mat3 normals = glm::inverseTranspose(glm::mat3(p.transform));
    // A mirroring transform turns the winding round; flip it back so fronts stay fronts.
    const bool mirrored = glm::determinant(glm::mat3(p.transform)) < 0;
    // Read before this part's vertices go in: after 24 joined vertices, its index 0 becomes 24.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (const MeshVertex& v : p.mesh->vertices())
      vertices.push_back(
          {glm::vec3(p.transform * glm::vec4(v.position, 1.0f)), glm::normalize(normals * v.normal), v.uv});
    const auto& ix = p.mesh->indices();
    for (std::size_t i = 0; i + 2 < ix.size(); i += 3) {
      indices.push_back(base + ix[i]);
      indices.push_back(base + ix[mirrored ? i + 2 : i + 1]);
      indices.push_back(base + ix[mirrored ? i + 1 : i + 2]);
    }
  }
  return Mesh(std::move(vertices), std::move(indices));
}

}  // namespace eng
