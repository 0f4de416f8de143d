// GPU copies of meshes and textures, made on first use: a mesh is uploaded once, a texture
// again whenever its registry revision changes.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/gles3/gl.h"
#include "engine/render/image.h"
#include "engine/render/mesh.h"

namespace eng::gles3 {

struct GpuMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLsizei indexCount = 0;
};

class GpuMeshes {
 public:
  const GpuMesh& get(const Mesh& mesh);
  void release();
  std::size_t uploaded() const { return uploaded_; }

 private:
  std::vector<GpuMesh> byId_;  // index = mesh id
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
