// Mesh and texture uploads.
#include "engine/render/gles3/gpu_cache.h"

#include <cstddef>

namespace eng::gles3 {

// Keeps GPU copies of meshes and textures, indexed by id and created on first request. A mesh's
// vertex array holds its per-vertex layout, while the per-instance pointers are set here, so this
// must run with that vertex array bound before an instanced draw. Everything here that creates,
// fills or deletes GL objects needs the GL context current.
void pointInstances(GLuint buffer, std::size_t first) {
  constexpr auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
  // ES 3.0 draws have no base instance, so a batch further into the buffer is reached by shifting
  // each pointer: instance 10 starts 10 * sizeof(MeshInstance) bytes in.
  const std::size_t base = first * sizeof(MeshInstance);
  auto at = [&](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  for (GLuint row = 0; row < 3; ++row)
    glVertexAttribPointer(3 + row, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(MeshInstance, model) + row * sizeof(glm::vec4)));
  for (GLuint col = 0; col < 3; ++col)
    glVertexAttribPointer(6 + col, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(MeshInstance, normal) + col * sizeof(glm::vec3)));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, color)));
}

const GpuMesh& GpuMeshes::get(const Mesh& mesh) {
  const std::size_t id = mesh.id();
  // The slack saves a resize per new id: id 100 in an empty cache makes 164 entries, enough up to
  // id 163.
  if (id >= byId_.size()) byId_.resize(id + 64);
  GpuMesh& g = byId_[id];
  // A nonzero vao marks an entry as uploaded; collectReleased() and release() test the same field.
  if (g.vao) return g;
  mesh.markCopied();
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(MeshVertex)),
               mesh.vertices().data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be made while g.vao is bound; drawing then
  // needs no separate index buffer bind.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.drawIndices().size() * sizeof(std::uint32_t)),
               mesh.drawIndices().data(), GL_STATIC_DRAW);
  constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
  // Instance attributes are enabled here but get their pointers from pointInstances().
  for (GLuint a = 3; a <= 9; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  // Unbound so that a later index buffer bind cannot change this mesh's vertex array.
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(mesh.drawIndices().size());
  ++uploaded_;
  return g;
}

void GpuMeshes::collectReleased() {
  for (std::uint32_t id : releasedMeshIds()) {
    if (id >= byId_.size()) continue;
    GpuMesh& g = byId_[id];
    if (!g.vao) continue;
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
    // Zeroing the entry makes an id listed twice harmless and lets get() upload afresh if the id
    // is used again.
    g = {};
    --uploaded_;
  }
  clearReleasedMeshIds();
}

void GpuMeshes::release() {
  for (GpuMesh& g : byId_) {
    if (!g.vao) continue;
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
  }
  byId_.clear();
  uploaded_ = 0;
}

namespace {
void upload(GLuint texture, const Image& img, bool smooth) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (smooth) {
    // The mipmap filter needs a complete chain, so the smaller levels are rebuilt after each
    // upload of level 0.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
}
}  // namespace

GLuint GpuTextures::white() {
  if (!white_) {
    glGenTextures(1, &white_);
    Image img;
    img.width = img.height = 1;
    img.rgba = {255, 255, 255, 255};
    upload(white_, img, false);
  }
  return white_;
}

GLuint GpuTextures::get(TextureId id) {
  const TextureRegistry& reg = TextureRegistry::instance();
  const Image* img = reg.get(id);
  // Pixel data too short for its size also gets the white texture, since the upload would read
  // past its end: a 2x2 picture needs 16 bytes. The casts keep the product out of int range
  // limits.
  if (!img || img->width <= 0 || img->height <= 0 ||
      img->rgba.size() < static_cast<std::size_t>(img->width) * static_cast<std::size_t>(img->height) * 4)
    return white();
  if (id >= byId_.size()) byId_.resize(id + 32);
  Entry& e = byId_[id];
  const std::uint32_t rev = reg.revision(id);
  if (!e.texture) glGenTextures(1, &e.texture);
  // A new revision refills the same GL texture, so its name stays valid across picture changes.
  if (e.revision != rev) {
    upload(e.texture, *img, reg.smooth(id));
    e.revision = rev;
  }
  return e.texture;
}

void GpuTextures::size(TextureId id, int& width, int& height) const {
  const Image* img = TextureRegistry::instance().get(id);
  width = img ? img->width : 1;
  height = img ? img->height : 1;
}

void GpuTextures::release() {
  for (Entry& e : byId_)
    if (e.texture) glDeleteTextures(1, &e.texture);
  byId_.clear();
  if (white_) glDeleteTextures(1, &white_);
  // Zero makes white() create the texture again if it is asked for after a release.
  white_ = 0;
}

}  // namespace eng::gles3
