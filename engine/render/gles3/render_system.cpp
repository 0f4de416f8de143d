// The GLES3 renderer: set-up, background, and the opaque and transparent mesh passes.
#include "engine/render/gles3/render_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/background.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/gles3/render_impl.h"
#include "engine/render/gles3/shaders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"

namespace eng {

RenderSystem::RenderSystem() : impl_(std::make_unique<Impl>()) { impl_->init(); }

RenderSystem::~RenderSystem() { releaseGpu(); }

bool RenderSystem::ok() const {
  impl_->settle();
  return impl_->ok;
}
const std::string& RenderSystem::error() const {
  impl_->settle();
  return impl_->error;
}
void RenderSystem::setViewport(glm::ivec2 px) { impl_->viewport = glm::max(px, glm::ivec2(1)); }
glm::ivec2 RenderSystem::viewport() const { return impl_->viewport; }
void RenderSystem::setOverlay(const DrawList2D* overlay) { impl_->overlay = overlay; }
void RenderSystem::setClearColor(const glm::vec4& color) { impl_->clearColor = color; }
void RenderSystem::setHandOvers(int opaqueParts) { impl_->opaqueParts = std::max(0, opaqueParts); }
void RenderSystem::setSectorOcclusion(bool on) { impl_->sectorOcclusion = on; }
const RenderStats& RenderSystem::lastStats() const { return impl_->stats; }

void RenderSystem::releaseGpu() {
  if (impl_->released) return;
  impl_->release();
  impl_->released = true;
  impl_->ok = false;
}

// The programs are only started here; the first question about them waits for the driver.
// Until then the browser compiles them while the game goes on (the scene's first update).
void RenderSystem::Impl::init() {
  namespace sh = gles3::shaders;
  const char* prefixes[kVariants] = {sh::kMeshLitPlain, sh::kMeshLitTextured, sh::kMeshUnlit, sh::kMeshLitVertex};
  const char* names[kVariants] = {"mesh (lit)", "mesh (lit, textured)", "mesh (unlit)", "mesh (lit per vertex)"};
  for (int v = 0; v < kVariants; ++v)
    meshPrograms[v].program.start(names[v], sh::kMeshVertex, sh::kMeshFragment, prefixes[v]);
  backgroundPrograms[0].start("background", sh::kBackgroundVertex, sh::kBackgroundFragment, sh::kBackgroundGradient);
  backgroundPrograms[1].start("background (picture)", sh::kBackgroundVertex, sh::kBackgroundFragment,
                              sh::kBackgroundPicture);
  spriteProgram.start("sprite", sh::kSpriteVertex, sh::kSpriteFragment, sh::kSpriteTextured);
  plainSpriteProgram.start("sprite (plain)", sh::kSpriteVertex, sh::kSpriteFragment, sh::kSpritePlain);
  pending = true;
}

void RenderSystem::Impl::settle() {
  if (!pending) return;
  pending = false;
  std::string why;
  bool built = true;
  auto finish = [&](gles3::ShaderProgram& p) {
    std::string failure;
    if (p.finish(failure)) return;
    if (built) why = failure;  // the first says it
    built = false;
  };
  for (MeshProgram& m : meshPrograms) finish(m.program);
  for (gles3::ShaderProgram& p : backgroundPrograms) finish(p);
  finish(spriteProgram);
  finish(plainSpriteProgram);
  if (!built) {
    error = "shader build failed: " + why;
    log::error("[render] " + error);
    return;
  }
  for (MeshProgram& m : meshPrograms) {
    const gles3::ShaderProgram& p = m.program;
    m.viewProj = p.uniform("uViewProj");
    m.opaque = p.uniform("uOpaque");
    m.toLight = p.uniform("uToLight");
    m.lightColor = p.uniform("uLightColor");
    m.ambient = p.uniform("uAmbient");
    m.cameraPos = p.uniform("uCameraPos");
    m.specular = p.uniform("uSpecular");
    m.shininess4 = p.uniform("uShininess4");
    m.doubleSided = p.uniform("uDoubleSided");
    p.use();
    glUniform1i(p.uniform("uTexture"), 0);
  }
  for (int i = 0; i < 2; ++i) {
    const gles3::ShaderProgram& p = backgroundPrograms[i];
    bu[i] = {p.uniform("uTop"), p.uniform("uBottom"), p.uniform("uTint"), p.uniform("uUvTransform")};
    p.use();
    glUniform1i(p.uniform("uTexture"), 0);
  }
  const GLuint s = spriteProgram.id();
  su = {glGetUniformLocation(s, "uMatrix"), glGetUniformLocation(s, "uTexture"),
        glGetUniformLocation(s, "uAlphaTexture")};
  spriteProgram.use();
  glUniform1i(su.texture, 0);
  plainSpriteMatrix = plainSpriteProgram.uniform("uMatrix");
  glGenVertexArrays(1, &emptyVao);
  glGenBuffers(1, &instanceVbo);
  opaque.reserve(1024);
  transparent.reserve(256);
  batches.reserve(512);
  instances.reserve(1280);
  particleVertices.reserve(4096);
  particleBatches.reserve(64);
  ok = true;
}

void RenderSystem::Impl::release() {
  pending = false;
  for (MeshProgram& m : meshPrograms) m.program.release();
  for (gles3::ShaderProgram& p : backgroundPrograms) p.release();
  spriteProgram.release();
  plainSpriteProgram.release();
  meshes.release();
  textures.release();
  for (GLuint* vao : {&emptyVao, &particleVao, &overlayVao})
    if (*vao) glDeleteVertexArrays(1, vao), *vao = 0;
  for (GLuint* buf : {&instanceVbo, &particleVbo, &particleIbo, &overlayVbo, &overlayIbo})
    if (*buf) glDeleteBuffers(1, buf), *buf = 0;
}

void streamBuffer(GLenum target, std::size_t& capacity, const void* data, std::size_t bytes) {
  if (bytes > capacity) {
    capacity = std::max<std::size_t>(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

void RenderSystem::render(World& world) {
  Impl& d = *impl_;
  d.stats = {};
  if (d.released) return;  // the context is gone
  d.settle();
  const glm::ivec2 vp = d.viewport;
  // What to draw is worked out before the first touch of the window's buffers: that touch can
  // wait for the display to take the last frame, and this work then fills the wait.
  if (d.ok) d.meshes.collectReleased();
  Camera* cam = d.ok ? Camera::main(world) : nullptr;
  if (d.ok) d.findCover();
  glm::mat4 view(1.0f), viewProj(1.0f);
  if (cam) {
    view = cam->view();
    viewProj = cam->projection(static_cast<float>(vp.x) / static_cast<float>(vp.y)) * view;
    const glm::vec3 eye = cam->transform().position();
    d.gather(world, view, viewProj, eye);
    d.batch();
    d.setFrameUniforms(world, viewProj, eye);
  }
  glViewport(0, 0, vp.x, vp.y);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(d.clearColor.r, d.clearColor.g, d.clearColor.b, 1.0f);
  glClearDepthf(1.0f);
  // A background covers every pixel the opaque meshes leave, so only the depth needs clearing.
  const Background* bg = d.ok ? Background::find(world) : nullptr;
  glClear(bg ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!d.ok) return;

  d.boundTexture = 0;
  d.variantState = d.cullState = d.frontFaceState = -1;
  d.depthBiasState = -1;
  glActiveTexture(GL_TEXTURE0);

  // The background follows the opaque meshes, on the far plane under the depth test: it shades
  // only the pixels they leave, the half of the screen the tower does not cover. Drawn first it
  // cost a fifth of a game frame on a software rasteriser, more than all of the tower's glass.
  // Under an opaque banner nothing of the scene shows, so each pass is drawn piece by piece
  // around it; every pixel still sees the passes in the same order.
  const bool cut = Impl::kCutAroundCovers && d.cut;
  if (cut) glEnable(GL_SCISSOR_TEST);
  for (int i = 0; i < d.scenePieceCount; ++i) {
    const glm::ivec4& piece = d.scenePieces[i];
    if (cut) glScissor(piece.x, vp.y - piece.w, piece.z - piece.x, piece.w - piece.y);
    if (cam) d.drawOpaque(piece);
    if (bg) d.drawBackground(*bg);
    if (cam) d.drawTransparent(piece);
  }
  glDisable(GL_SCISSOR_TEST);
  if (cam) d.drawParticles(world, view, viewProj);
  d.drawOverlay();
  glBindVertexArray(0);
  d.stats.gpuMeshes = static_cast<int>(d.meshes.uploaded());
}

void RenderSystem::Impl::drawBackground(const Background& bg) {
  glDisable(GL_POLYGON_OFFSET_FILL);
  depthBiasState = 0;
  // The depth buffer holds 1 wherever no mesh was drawn, and the background lies at 1.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  const bool picture = bg.texture != 0 && TextureRegistry::instance().get(bg.texture);
  const auto& u = bu[picture ? 1 : 0];
  backgroundPrograms[picture ? 1 : 0].use();
  glUniform4fv(u.top, 1, glm::value_ptr(bg.top));
  glUniform4fv(u.bottom, 1, glm::value_ptr(bg.bottom));
  glUniform4fv(u.tint, 1, glm::value_ptr(bg.tint));
  if (picture) {
    // Cover: scale the picture to fill the viewport, cropping the longer side evenly.
    int tw = 1, th = 1;
    textures.size(bg.texture, tw, th);
    const float screenAspect = static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
    const float picAspect = static_cast<float>(tw) / static_cast<float>(th);
    glm::vec2 scale(1.0f);
    if (screenAspect > picAspect)
      scale.y = picAspect / screenAspect;
    else
      scale.x = screenAspect / picAspect;
    const glm::vec4 xf(scale, (1.0f - scale) * 0.5f);
    glUniform4fv(u.uvTransform, 1, glm::value_ptr(xf));
    glBindTexture(GL_TEXTURE_2D, textures.get(bg.texture));
  } else {
    glBindTexture(GL_TEXTURE_2D, textures.get(0));
  }
  boundTexture = 0;
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  variantState = cullState = -1;
}

namespace {
bool touches(const glm::vec4& screen, const glm::ivec4& piece) {
  return screen.x < static_cast<float>(piece.z) && screen.z >= static_cast<float>(piece.x) &&
         screen.y < static_cast<float>(piece.w) && screen.w >= static_cast<float>(piece.y);
}
// Where on the window a box may land: its corners' bounds, or all of it if one lies behind the eye.
glm::vec4 screenBounds(const glm::mat4& viewProj, const glm::vec3& center, const glm::vec3 axes[3],
                       glm::ivec2 viewport) {
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (int k = 0; k < 8; ++k) {
    const glm::vec3 corner = center + axes[0] * ((k & 1) ? 1.0f : -1.0f) + axes[1] * ((k & 2) ? 1.0f : -1.0f) +
                             axes[2] * ((k & 4) ? 1.0f : -1.0f);
    const glm::vec4 clip = viewProj * glm::vec4(corner, 1.0f);
    if (clip.w <= 1e-4f) return {0, 0, viewport.x, viewport.y};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    lo = glm::min(lo, ndc);
    hi = glm::max(hi, ndc);
  }
  const glm::vec2 size(viewport);
  // Window rows run down from the top, clip space up from the bottom.
  return {(lo.x * 0.5f + 0.5f) * size.x, (0.5f - hi.y * 0.5f) * size.y, (hi.x * 0.5f + 0.5f) * size.x,
          (0.5f - lo.y * 0.5f) * size.y};
}

}  // namespace

// The largest opaque, untextured, upright rectangle of the overlay that reaches the window's
// foot (an ad banner): the scene goes into the rows above it and the strips beside it. A pixel
// counts as covered only if its centre lies inside the rectangle.
bool RenderSystem::Impl::findCover() {
  const glm::ivec4 whole(0, 0, viewport.x, viewport.y);
  scenePieces[0] = whole;
  scenePieceCount = 1;
  cut = false;
  if (!kCutAroundCovers || !overlay) return false;
  const std::vector<Vertex2D>& vs = overlay->vertices;
  const std::vector<std::uint32_t>& is = overlay->indices;
  const auto height = static_cast<float>(viewport.y);
  glm::ivec3 best(0);  // top row, first and last column (exclusive)
  long long bestArea = 0;
  for (const DrawCommand2D& c : overlay->commands) {
    if (c.texture != 0 || c.firstIndex + c.indexCount > is.size()) continue;
    // A quad is two triangles, a b c and a c d.
    for (std::uint32_t i = c.firstIndex; i + 6 <= c.firstIndex + c.indexCount; i += 3) {
      const std::uint32_t* q = &is[i];
      if (q[3] != q[0] || q[4] != q[2]) continue;
      const std::uint32_t corner[4] = {q[0], q[1], q[2], q[5]};
      if (*std::max_element(corner, corner + 4) >= vs.size()) continue;
      glm::vec2 p[4];
      bool opaque = true;
      for (int k = 0; k < 4; ++k) {
        p[k] = vs[corner[k]].position;
        opaque = opaque && vs[corner[k]].color.a >= 1.0f;
      }
      const bool upright = (p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x) ||
                           (p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y);
      if (!opaque || !upright) continue;
      const glm::vec2 lo = glm::min(glm::min(p[0], p[1]), glm::min(p[2], p[3]));
      const glm::vec2 hi = glm::max(glm::max(p[0], p[1]), glm::max(p[2], p[3]));
      if (hi.y < height) continue;
      const glm::ivec3 cover(std::max(0, static_cast<int>(std::ceil(lo.y))),
                             std::max(0, static_cast<int>(std::ceil(lo.x))),
                             std::min(viewport.x, static_cast<int>(std::floor(hi.x))));
      const long long area =
          static_cast<long long>(std::max(0, cover.z - cover.y)) * (viewport.y - std::min(viewport.y, cover.x));
      if (area > bestArea) bestArea = area, best = cover;
    }
  }
  if (bestArea == 0) return false;
  scenePieceCount = 0;
  if (best.x > 0) scenePieces[scenePieceCount++] = {0, 0, viewport.x, best.x};
  if (best.y > 0) scenePieces[scenePieceCount++] = {0, best.x, best.y, viewport.y};
  if (best.z < viewport.x) scenePieces[scenePieceCount++] = {best.z, best.x, viewport.x, viewport.y};
  cut = true;
  return true;
}

void RenderSystem::Impl::gather(World& world, const glm::mat4& view, const glm::mat4& viewProj,
                                const glm::vec3& cameraPos) {
  opaque.clear();
  transparent.clear();
  opaqueTriangles = 0;
  const glm::vec3 forward(view[0][2], view[1][2], view[2][2]);
  // The six frustum planes (inward normals), from the rows of the view-projection matrix.
  const glm::mat4 t = glm::transpose(viewProj);
  glm::vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  float nearest = 0, farthest = 0;
  for (const MeshRenderer* r : MeshRenderer::all()) {
    if (&r->world() != &world || !r->isActiveAndEnabled()) continue;
    const Mesh* mesh = r->mesh().get();
    const Material* mat = r->material().get();
    if (!mesh || !mat || mesh->indices().empty()) continue;
    const glm::mat4& model = r->transform().localToWorld();
    const glm::vec3 center(model * glm::vec4(mesh->center(), 1.0f));
    // The mesh's bounding box, as placed, against the frustum: off-screen meshes cost no draw
    // (a box fits flat rings far closer than a sphere does).
    const glm::vec3 half = (mesh->boundsMax() - mesh->boundsMin()) * 0.5f;
    const glm::vec3 ax = glm::vec3(model[0]) * half.x, ay = glm::vec3(model[1]) * half.y,
                    az = glm::vec3(model[2]) * half.z;
    bool visible = true;
    for (const glm::vec4& p : planes) {
      const glm::vec3 n(p);
      const float reach = std::abs(glm::dot(n, ax)) + std::abs(glm::dot(n, ay)) + std::abs(glm::dot(n, az));
      if (glm::dot(n, center) + p.w < -reach) visible = false;
    }
    if (!visible) {
      ++stats.culled;
      continue;
    }
    const int variant = mat->unlit                ? kUnlit
                        : mat->texture            ? kLitTextured
                        : mat->highlightPerVertex ? kLitVertex
                                                  : kLitPlain;
    const float depth = glm::dot(center - cameraPos, forward);
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    Item item{r, &meshes.get(*mesh), mat, depth, variant, 0, mirrored, false, 0, {}};
    if (kCutAroundCovers && cut) {
      const glm::vec3 axes[3] = {ax, ay, az};
      item.screen = screenBounds(viewProj, center, axes, viewport);
    }
    // A mesh sorted by yaw draws only the stretch that faces the eye, seen from its own frame.
    if (const YawSectors* sectors = mesh->yawSectors()) {
      item.sectored = true;
      const glm::vec3 localEye(glm::inverse(model) * glm::vec4(cameraPos, 1.0f));
      YawSectors::Masks shown = sectors->facing(localEye);
      if (r->occlusion.hide && sectorOcclusion) r->occlusion.hide(r->occlusion.owner, *r, *sectors, localEye, shown);
      item.rangeCount = sectors->ranges(shown, item.ranges);
      if (item.rangeCount == 0) continue;
      for (int i = 0; i < item.rangeCount; ++i) item.triangles += static_cast<int>(item.ranges[i].count / 3);
    } else {
      item.triangles = static_cast<int>(item.gpu->indexCount / 3);
    }
    stats.triangles += item.triangles;
    if (mat->transparent) {
      transparent.push_back(item);
    } else {
      if (opaque.empty()) nearest = farthest = depth;
      nearest = std::min(nearest, depth);
      farthest = std::max(farthest, depth);
      opaque.push_back(item);
      opaqueTriangles += item.triangles;
    }
  }
  // Opaque meshes go near to far so the depth test skips hidden pixels, yet alike ones share a
  // draw: the depth range is cut into a few slabs, batched within each, slabs near to far.
  // Meshes sorted by yaw never share a draw, so within a slab they go strictly near to far:
  // stacked deep rings in any other order shade half as many pixels again as they show.
  constexpr int kSlabs = 8;
  const float slabDepth = std::max(farthest - nearest, 1e-3f) / kSlabs;
  for (Item& it : opaque) it.slab = std::min(kSlabs - 1, static_cast<int>((it.depth - nearest) / slabDepth));
  std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
    if (a.variant != b.variant) return a.variant < b.variant;
    if (a.slab != b.slab) return a.slab < b.slab;
    if (a.sectored != b.sectored) return b.sectored;
    if (a.sectored || drawsAlike(a, b)) return a.depth < b.depth;
    return alikeOrder(a, b);
  });
  // Transparent: far to near, as blending needs.
  std::sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.renderer->sortingOrder < b.renderer->sortingOrder;
  });
  stats.opaqueDraws = static_cast<int>(opaque.size());
  stats.transparentDraws = static_cast<int>(transparent.size());
}

bool RenderSystem::Impl::drawsAlike(const Item& a, const Item& b) {
  const Material& m = *a.material;
  const Material& n = *b.material;
  return a.gpu == b.gpu && !a.sectored && !b.sectored && a.variant == b.variant && a.mirrored == b.mirrored &&
         m.texture == n.texture && m.doubleSided == n.doubleSided && m.depthBias == n.depthBias &&
         m.specular == n.specular && m.shininess == n.shininess;
}

bool RenderSystem::Impl::alikeOrder(const Item& a, const Item& b) {
  const Material& m = *a.material;
  const Material& n = *b.material;
  return std::make_tuple(a.gpu, a.mirrored, m.texture, m.doubleSided, m.depthBias, m.specular, m.shininess) <
         std::make_tuple(b.gpu, b.mirrored, n.texture, n.doubleSided, n.depthBias, n.specular, n.shininess);
}

void RenderSystem::Impl::batch() {
  batches.clear();
  instances.clear();
  // Opaque batches join every alike item of a slab (they are sorted together); transparent
  // ones only neighbours, so the far-to-near order stays exact.
  auto add = [&](const std::vector<Item>& items, bool slabbed) {
    for (const Item& it : items) {
      const bool joins = !batches.empty() && drawsAlike(*batches.back().first, it) &&
                         (!slabbed || batches.back().first->slab == it.slab) && batches.size() > opaqueBatches;
      if (joins) {
        Batch& b = batches.back();
        ++b.count;
        if (kCutAroundCovers)
          b.screen = glm::vec4(glm::min(glm::vec2(b.screen), glm::vec2(it.screen)),
                               glm::max(glm::vec2(b.screen.z, b.screen.w), glm::vec2(it.screen.z, it.screen.w)));
      } else {
        batches.push_back({&it, static_cast<std::uint32_t>(instances.size()), 1, it.screen});
      }
      const glm::mat4& model = it.renderer->transform().localToWorld();
      const glm::mat4 rows = glm::transpose(model);
      const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
      instances.push_back({{rows[0], rows[1], rows[2]}, {normal[0], normal[1], normal[2]}, it.material->color});
    }
  };
  opaqueBatches = 0;
  add(opaque, true);
  opaqueBatches = batches.size();
  add(transparent, false);
  stats.drawCalls = static_cast<int>(batches.size());
  if (instances.empty()) return;
  // Orphaned each frame, so a GPU still reading last frame's copy never stalls the upload.
  const std::size_t bytes = instances.size() * sizeof(gles3::MeshInstance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  if (bytes > instanceVboBytes) instanceVboBytes = std::max(bytes, instanceVboBytes * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceVboBytes), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

void RenderSystem::Impl::setFrameUniforms(World& world, const glm::mat4& viewProj, const glm::vec3& cameraPos) {
  // The light travels along its forward; the shader wants the way toward it.
  glm::vec3 toLight = glm::normalize(glm::vec3(-0.35f, 0.8f, -0.5f));
  glm::vec3 lightColor(1.0f);
  if (const DirectionalLight* light = DirectionalLight::main(world)) {
    toLight = -light->direction();
    lightColor = glm::vec3(light->color) * light->intensity;
  }
  glm::vec3 ambient(0.55f);
  if (const RenderSettings* s = RenderSettings::find(world)) ambient = glm::vec3(s->ambientColor) * s->ambientIntensity;
  for (const MeshProgram& m : meshPrograms) {
    m.program.use();
    glUniformMatrix4fv(m.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(m.toLight, 1, glm::value_ptr(toLight));
    glUniform3fv(m.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(m.ambient, 1, glm::value_ptr(ambient));
    glUniform3fv(m.cameraPos, 1, glm::value_ptr(cameraPos));
  }
  variantState = -1;
}

void RenderSystem::Impl::drawOpaque(const glm::ivec4& piece) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  const int part = opaqueParts > 1 ? (opaqueTriangles + opaqueParts - 1) / opaqueParts : 0;
  int sent = 0;
  for (std::size_t i = 0; i < opaqueBatches; ++i) {
    if (kCutAroundCovers && cut && !touches(batches[i].screen, piece)) continue;
    sent += drawBatch(batches[i], false);
    if (part > 0 && sent >= part && i + 1 < opaqueBatches) glFlush(), sent = 0;
  }
}

void RenderSystem::Impl::drawTransparent(const glm::ivec4& piece) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (std::size_t i = opaqueBatches; i < batches.size(); ++i)
    if (!(kCutAroundCovers && cut) || touches(batches[i].screen, piece)) drawBatch(batches[i], true);
  glDepthMask(GL_TRUE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  depthBiasState = 0;
}

int RenderSystem::Impl::drawBatch(const Batch& b, bool transparentPass) {
  const Item& item = *b.first;
  const Material& mat = *item.material;
  const MeshProgram& mu = meshPrograms[item.variant];
  if (item.variant != variantState) {
    mu.program.use();
    variantState = item.variant;
  }
  glUniform1i(mu.opaque, transparentPass ? 0 : 1);
  glUniform1f(mu.specular, mat.specular);
  glUniform1f(mu.shininess4, std::max(1.0f, mat.shininess) * 0.25f);
  glUniform1i(mu.doubleSided, mat.doubleSided ? 1 : 0);

  if (item.variant != kLitPlain) {
    const GLuint tex = textures.get(mat.texture);
    if (tex != boundTexture) glBindTexture(GL_TEXTURE_2D, boundTexture = tex);
  }
  const int cull = mat.doubleSided ? 0 : 1;
  if (cull != cullState) {
    if (cull)
      glEnable(GL_CULL_FACE), glCullFace(GL_BACK);
    else
      glDisable(GL_CULL_FACE);
    cullState = cull;
  }
  // Meshes are wound clockwise as the camera sees their front; a mirroring scale flips that.
  const int front = item.mirrored ? 0 : 1;
  if (front != frontFaceState) glFrontFace((frontFaceState = front) ? GL_CW : GL_CCW);
  if (mat.depthBias != depthBiasState) {
    if (mat.depthBias != 0)
      glEnable(GL_POLYGON_OFFSET_FILL), glPolygonOffset(-mat.depthBias, -mat.depthBias);
    else
      glDisable(GL_POLYGON_OFFSET_FILL);
    depthBiasState = mat.depthBias;
  }
  glBindVertexArray(item.gpu->vao);
  gles3::pointInstances(instanceVbo, b.firstInstance);
  const auto instances = static_cast<GLsizei>(b.count);
  if (!item.sectored) {
    glDrawElementsInstanced(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr, instances);
    return item.gpu->indexCount / 3 * instances;
  }
  int triangles = 0;
  for (int i = 0; i < item.rangeCount; ++i) {
    const IndexRange& r = item.ranges[i];
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(std::uintptr_t{r.first} * sizeof(std::uint32_t)), instances);
    triangles += static_cast<int>(r.count / 3) * instances;
  }
  return triangles;
}

}  // namespace eng
