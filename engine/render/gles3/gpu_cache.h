// GPU copies of meshes and textures, made on first use: a mesh is uploaded once, a texture
// again whenever its registry revision changes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/gles3/gl.h"
#include "engine/render/image.h"
#include "engine/render/mesh.h"

namespace eng::gles3 {

// What the mesh shader reads per instance (attributes 3 to 9, divisor 1): the model matrix's
// rows, the normal matrix's columns and the colour.
struct MeshInstance {
  glm::vec4 model[3];
  glm::vec3 normal[3];
  glm::vec4 color;
};

// Points the bound vertex array's instance attributes at `buffer`, instance `first` onward.
void pointInstances(GLuint buffer, std::size_t first);

struct GpuMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLsizei indexCount = 0;
};

class GpuMeshes {
 public:
  const GpuMesh& get(const Mesh& mesh);
  // Frees the copies of meshes that are gone.
  void collectReleased();
  void release();
  std::size_t uploaded() const { return uploaded_; }  // copies held now

 private:
  // Index = mesh id. A deque: growing it keeps the entries a frame's draw list points at.
  std::deque<GpuMesh> byId_;
  std::size_t uploaded_ = 0;
};

class GpuTextures {
 public:
  // The GL texture for `id`; a 1x1 white one for 0 or an unknown id.
  GLuint get(TextureId id);
  // Width and height of the picture behind `id` (1x1 for none).
  void size(TextureId id, int& width, int& height) const;
  void release();

 private:
  struct Entry {
    GLuint texture = 0;
    std::uint32_t revision = 0;
  };
  GLuint white();
  std::vector<Entry> byId_;  // index = texture id
  GLuint white_ = 0;
};

}  // namespace eng::gles3
