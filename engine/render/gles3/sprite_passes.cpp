// The GLES3 renderer's sprite passes: camera-facing particle billboards and the 2D overlay.
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/game_object.h"
#include "engine/render/gles3/render_impl.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/procedural_textures.h"

namespace eng {

namespace {

// Index buffer of `quads` quads (two triangles each), grown only when more are needed.
void ensureQuadIndices(GLuint ibo, std::size_t& have, std::size_t quads) {
  if (quads <= have) return;
  // At least doubling keeps a slowly rising count from rebuilding the buffer each time: with 100
  // quads held and 120 wanted, 200 are written.
  const std::size_t n = std::max<std::size_t>(quads, have * 2);
  std::vector<std::uint32_t> idx(n * 6);
  for (std::size_t q = 0; q < n; ++q) {
    // Four vertices per quad, split along the diagonal from corner 0 to corner 2: quad 2 gives 8,
    // 9, 10 and 8, 10, 11.
    const auto b = static_cast<std::uint32_t>(q * 4);
    const std::uint32_t tri[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    std::copy(tri, tri + 6, idx.begin() + static_cast<std::ptrdiff_t>(q * 6));
  }
  // The element buffer binding is part of the bound vertex array's state, so the caller binds its
  // own vertex array first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  have = n;
}

// Whether every vertex of an untextured command is fully opaque, so its pixels need no blending.
bool opaqueShape(const DrawList2D& list, const DrawCommand2D& c) {
  for (std::uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
    const std::uint32_t v = list.indices[i];
    // An index past the vertices counts as not opaque, which leaves the command on the blended
    // path.
    if (v >= list.vertices.size() || list.vertices[v].color.a < 1.0f) return false;
  }
  return true;
}

}  // namespace

// Expands the live particles of this world's active emitters into quads on the CPU, one batch per
// emitter, then uploads them together and issues one draw per batch. Batches follow the emitter
// list and particles their emitter's order; nothing is sorted by depth.
void RenderSystem::Impl::drawParticles(World& world, const glm::mat4& view, const glm::mat4& viewProj) {
  particleVertices.clear();
  particleBatches.clear();
  // The first two rows of the view rotation are the camera's right and up axes in world space. glm
  // indexes column first, hence the changing first index.
  const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
  const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
  const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const ParticleEmitter* e : ParticleEmitter::all()) {
    if (&e->world() != &world || e->aliveCount() == 0 || !e->isActiveAndEnabled()) continue;
    // Counted in quads, not vertices: 12 vertices already stored make this batch start at quad 3.
    const auto first = static_cast<std::uint32_t>(particleVertices.size() / 4);
    for (const Particle& p : e->particles()) {
      const float half = e->sizeOf(p) * 0.5f;
      const glm::vec4 color = e->colorOf(p);
      // Corners run from -1 to 1, so scaling by half the size spans the full size, and (c + 1) / 2
      // turns corner (-1, 1) into uv (0, 1).
      for (const glm::vec2& c : corners)
        particleVertices.push_back({p.position + (right * c.x + up * c.y) * half, (c + 1.0f) * 0.5f, color});
    }
    const TextureId tex = e->desc().texture ? e->desc().texture : softDotTexture();
    // The quad count must equal the number of particles expanded above, or this batch would draw
    // too few quads or run into the next one's.
    particleBatches.push_back({first, static_cast<std::uint32_t>(e->aliveCount()), tex, e->desc().additive});
  }
  if (particleBatches.empty()) return;

  // Created on the first frame with particles. Each attribute pointer captures the array buffer
  // bound at that moment, and locations 0 to 2 match those in kSpriteVertex.
  if (!particleVao) {
    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleVbo);
    glGenBuffers(1, &particleIbo);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    constexpr auto stride = static_cast<GLsizei>(sizeof(ParticleVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo);
  }
  glBindVertexArray(particleVao);
  ensureQuadIndices(particleIbo, particleQuadsIndexed, particleVertices.size() / 4);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  streamBuffer(GL_ARRAY_BUFFER, particleVboBytes, particleVertices.data(),
               particleVertices.size() * sizeof(ParticleVertex));

  spriteProgram.use();
  glUniformMatrix4fv(su.matrix, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform1i(su.alphaTexture, 0);
  glEnable(GL_DEPTH_TEST);
  // With the depth test on and writes off, nearer meshes hide particles but particles do not cut
  // holes in one another.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  cullState = 0;
  glEnable(GL_BLEND);
  for (const ParticleBatch& b : particleBatches) {
    // Additive batches add colour x alpha to what is there and leave the destination alpha alone;
    // the others blend "over" it.
    if (b.additive)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, boundTexture = textures.get(b.texture));
    // The last argument is a byte offset into the index buffer: quad 3 starts at 3 * 6 * 4 = 72.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.firstQuad) * 6 * sizeof(std::uint32_t)));
    stats.particles += static_cast<int>(b.quadCount);
  }
  // Depth writes must come back on, since the mask also blocks later depth clears.
  glDepthMask(GL_TRUE);
}

void RenderSystem::Impl::drawOverlay() {
  if (!overlay || overlay->commands.empty() || overlay->vertices.empty()) return;
  if (!overlayVao) {
    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayVbo);
    glGenBuffers(1, &overlayIbo);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
    glEnableVertexAttribArray(0);
    // Only x and y are supplied; GL fills in z = 0 and w = 1 for the shader's vec4.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex2D, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
  }
  // Has to precede the index upload below, whose element buffer binding belongs to the vertex
  // array.
  glBindVertexArray(overlayVao);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
  streamBuffer(GL_ARRAY_BUFFER, overlayVboBytes, overlay->vertices.data(), overlay->vertices.size() * sizeof(Vertex2D));
  streamBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIboBytes, overlay->indices.data(),
               overlay->indices.size() * sizeof(std::uint32_t));

  // Window pixels, origin top-left, to clip space.
  const glm::mat4 pixels =
      glm::ortho(0.0f, static_cast<float>(viewport.x), static_cast<float>(viewport.y), 0.0f, -1.0f, 1.0f);
  // Uniforms belong to a program, so both get the matrix. spriteProgram comes last and stays
  // current, which is what plainState = 0 below records.
  plainSpriteProgram.use();
  glUniformMatrix4fv(plainSpriteMatrix, 1, GL_FALSE, glm::value_ptr(pixels));
  spriteProgram.use();
  glUniformMatrix4fv(su.matrix, 1, GL_FALSE, glm::value_ptr(pixels));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  cullState = 0;
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The -1 values match no real state, so the first command that needs alpha or blend state sets
  // it.
  int alphaState = -1, plainState = 0, blendState = -1;
  const std::size_t indexCount = overlay->indices.size();
  for (const DrawCommand2D& c : overlay->commands) {
    // Empty commands and those reaching past the index buffer are skipped.
    if (c.indexCount == 0 || c.firstIndex + c.indexCount > indexCount) continue;
    // An untextured shape needs no texel, and one wholly opaque no blending: a blended pixel
    // reads the one under it first, and the ad banner alone covers 144,000 of them.
    const int plain = c.texture == 0 ? 1 : 0;
    const int blend = plain && opaqueShape(*overlay, c) ? 0 : 1;
    if (plain != plainState) {
      plainState = plain;
      (plain ? plainSpriteProgram : spriteProgram).use();
    }
    if (blend != blendState) {
      blendState = blend;
      if (blend)
        glEnable(GL_BLEND);
      else
        glDisable(GL_BLEND);
    }
    if (!plain) {
      const int alpha = c.alphaTexture ? 1 : 0;
      // The uniform keeps its value while the plain program is in use, so alphaState still holds
      // after switching back. It is set only here, where spriteProgram is current.
      if (alpha != alphaState) glUniform1i(su.alphaTexture, alphaState = alpha);
      const GLuint tex = textures.get(c.texture);
      if (tex != boundTexture) glBindTexture(GL_TEXTURE_2D, boundTexture = tex);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(c.firstIndex) * sizeof(std::uint32_t)));
    ++stats.overlayCommands;
  }
}

}  // namespace eng
