// The GLES3 renderer: set-up, background, and the opaque and transparent mesh passes.
#include "engine/render/gles3/render_system.h"

#include <algorithm>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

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

bool RenderSystem::ok() const { return impl_->ok; }
const std::string& RenderSystem::error() const { return impl_->error; }
void RenderSystem::setViewport(glm::ivec2 px) { impl_->viewport = glm::max(px, glm::ivec2(1)); }
glm::ivec2 RenderSystem::viewport() const { return impl_->viewport; }
void RenderSystem::setOverlay(const DrawList2D* overlay) { impl_->overlay = overlay; }
void RenderSystem::setClearColor(const glm::vec4& color) { impl_->clearColor = color; }
const RenderStats& RenderSystem::lastStats() const { return impl_->stats; }

void RenderSystem::releaseGpu() {
  if (impl_->released) return;
  impl_->release();
  impl_->released = true;
  impl_->ok = false;
}

void RenderSystem::Impl::init() {
  std::string why;
  const char* prefixes[kVariants] = {gles3::shaders::kMeshFragmentLitPlain, gles3::shaders::kMeshFragmentLitTextured,
                                     gles3::shaders::kMeshFragmentUnlit};
  const char* names[kVariants] = {"mesh (lit)", "mesh (lit, textured)", "mesh (unlit)"};
  bool built = true;
  for (int v = 0; v < kVariants && built; ++v)
    built = meshPrograms[v].program.build(names[v], gles3::shaders::kMeshVertex, gles3::shaders::kMeshFragment, why,
                                          prefixes[v]);
  built = built &&
          backgroundProgram.build("background", gles3::shaders::kBackgroundVertex, gles3::shaders::kBackgroundFragment, why) &&
          spriteProgram.build("sprite", gles3::shaders::kSpriteVertex, gles3::shaders::kSpriteFragment, why);
  if (!built) {
    error = "shader build failed: " + why;
    log::error("[render] " + error);
    return;
  }
  for (MeshProgram& m : meshPrograms) {
    const gles3::ShaderProgram& p = m.program;
    m.model = p.uniform("uModel");
    m.normalMatrix = p.uniform("uNormalMatrix");
    m.viewProj = p.uniform("uViewProj");
    m.color = p.uniform("uColor");
    m.opaque = p.uniform("uOpaque");
    m.toLight = p.uniform("uToLight");
    m.lightColor = p.uniform("uLightColor");
    m.ambient = p.uniform("uAmbient");
    m.cameraPos = p.uniform("uCameraPos");
    m.specular = p.uniform("uSpecular");
    m.shininess = p.uniform("uShininess");
    p.use();
    glUniform1i(p.uniform("uTexture"), 0);
  }
  const GLuint b = backgroundProgram.id();
  bu = {glGetUniformLocation(b, "uPicture"), glGetUniformLocation(b, "uTop"),  glGetUniformLocation(b, "uBottom"),
        glGetUniformLocation(b, "uTexture"), glGetUniformLocation(b, "uTint"), glGetUniformLocation(b, "uUvTransform")};
  const GLuint s = spriteProgram.id();
  su = {glGetUniformLocation(s, "uMatrix"), glGetUniformLocation(s, "uTexture"), glGetUniformLocation(s, "uAlphaTexture")};
  for (const gles3::ShaderProgram* p : {&backgroundProgram, &spriteProgram}) {
    p->use();
    glUniform1i(p->uniform("uTexture"), 0);
  }
  glGenVertexArrays(1, &emptyVao);
  opaque.reserve(1024);
  transparent.reserve(256);
  particleVertices.reserve(4096);
  particleBatches.reserve(64);
  ok = true;
}

void RenderSystem::Impl::release() {
  for (MeshProgram& m : meshPrograms) m.program.release();
  backgroundProgram.release();
  spriteProgram.release();
  meshes.release();
  textures.release();
  for (GLuint* vao : {&emptyVao, &particleVao, &overlayVao})
    if (*vao) glDeleteVertexArrays(1, vao), *vao = 0;
  for (GLuint* buf : {&particleVbo, &particleIbo, &overlayVbo, &overlayIbo})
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
  const glm::ivec2 vp = d.viewport;
  glViewport(0, 0, vp.x, vp.y);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(d.clearColor.r, d.clearColor.g, d.clearColor.b, 1.0f);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!d.ok) return;

  d.boundTexture = 0;
  d.variantState = d.cullState = d.frontFaceState = -1;
  d.depthBiasState = -1;
  glActiveTexture(GL_TEXTURE0);

  // The background comes after the opaque meshes (it sits at the far plane behind them all),
  // which looks the same as drawing it first and shades only the pixels still uncovered.
  Camera* cam = Camera::main(world);
  if (cam) {
    const glm::mat4 view = cam->view();
    const glm::mat4 viewProj = cam->projection(static_cast<float>(vp.x) / static_cast<float>(vp.y)) * view;
    const glm::vec3 eye = cam->transform().position();
    d.gather(world, view, viewProj, eye);
    d.setFrameUniforms(world, viewProj, eye);
    d.drawOpaque();
    d.drawBackground(world);
    d.drawTransparent();
    d.drawParticles(world, view, viewProj);
  } else {
    d.drawBackground(world);
  }
  d.drawOverlay();
  glBindVertexArray(0);
}

void RenderSystem::Impl::drawBackground(World& world) {
  const Background* bg = Background::find(world);
  if (!bg) return;
  glDisable(GL_POLYGON_OFFSET_FILL);
  depthBiasState = 0;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  backgroundProgram.use();
  const bool picture = bg->texture != 0 && TextureRegistry::instance().get(bg->texture);
  glUniform1i(bu.picture, picture ? 1 : 0);
  glUniform4fv(bu.top, 1, glm::value_ptr(bg->top));
  glUniform4fv(bu.bottom, 1, glm::value_ptr(bg->bottom));
  glUniform4fv(bu.tint, 1, glm::value_ptr(bg->tint));
  if (picture) {
    // Cover: scale the picture to fill the viewport, cropping the longer side evenly.
    int tw = 1, th = 1;
    textures.size(bg->texture, tw, th);
    const float screenAspect = static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
    const float picAspect = static_cast<float>(tw) / static_cast<float>(th);
    glm::vec2 scale(1.0f);
    if (screenAspect > picAspect) scale.y = picAspect / screenAspect;
    else scale.x = screenAspect / picAspect;
    const glm::vec4 xf(scale, (1.0f - scale) * 0.5f);
    glUniform4fv(bu.uvTransform, 1, glm::value_ptr(xf));
    glBindTexture(GL_TEXTURE_2D, textures.get(bg->texture));
  } else {
    glBindTexture(GL_TEXTURE_2D, textures.get(0));
  }
  boundTexture = 0;
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  variantState = cullState = -1;
}

void RenderSystem::Impl::gather(World& world, const glm::mat4& view, const glm::mat4& viewProj,
                                const glm::vec3& cameraPos) {
  opaque.clear();
  transparent.clear();
  const glm::vec3 forward(view[0][2], view[1][2], view[2][2]);
  // The six frustum planes (inward normals), from the rows of the view-projection matrix.
  const glm::mat4 t = glm::transpose(viewProj);
  glm::vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  for (const MeshRenderer* r : MeshRenderer::all()) {
    if (&r->world() != &world || !r->isActiveAndEnabled()) continue;
    const Mesh* mesh = r->mesh().get();
    const Material* mat = r->material().get();
    if (!mesh || !mat || mesh->indices().empty()) continue;
    const glm::mat4& model = r->transform().localToWorld();
    const glm::vec3 center(model * glm::vec4(mesh->center(), 1.0f));
    // Bounding sphere against the frustum: off-screen pieces cost no draw call.
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    const float radius = glm::length(mesh->boundsMax() - mesh->boundsMin()) * 0.5f * scale;
    bool visible = true;
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), center) + p.w < -radius) visible = false;
    if (!visible) {
      ++stats.culled;
      continue;
    }
    const int variant = mat->unlit ? kUnlit : (mat->texture ? kLitTextured : kLitPlain);
    const Item item{r, &meshes.get(*mesh), glm::dot(center - cameraPos, forward), variant};
    (mat->transparent ? transparent : opaque).push_back(item);
  }
  // Opaque: grouped by program, near to far so the depth test skips hidden pixels.
  // Transparent: far to near, as blending needs.
  std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
    return a.variant != b.variant ? a.variant < b.variant : a.depth < b.depth;
  });
  std::sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.renderer->sortingOrder < b.renderer->sortingOrder;
  });
  stats.opaqueDraws = static_cast<int>(opaque.size());
  stats.transparentDraws = static_cast<int>(transparent.size());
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

void RenderSystem::Impl::drawOpaque() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  for (const Item& it : opaque) drawItem(it, false);
}

void RenderSystem::Impl::drawTransparent() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const Item& it : transparent) drawItem(it, true);
  glDepthMask(GL_TRUE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  depthBiasState = 0;
}

void RenderSystem::Impl::drawItem(const Item& item, bool transparentPass) {
  const MeshRenderer& r = *item.renderer;
  const Material& mat = *r.material();
  const glm::mat4& model = r.transform().localToWorld();
  const glm::mat3 linear(model);
  const glm::mat3 normalMatrix = glm::inverseTranspose(linear);
  const MeshProgram& mu = meshPrograms[item.variant];
  if (item.variant != variantState) {
    mu.program.use();
    variantState = item.variant;
  }
  glUniformMatrix4fv(mu.model, 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(mu.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4fv(mu.color, 1, glm::value_ptr(mat.color));
  glUniform1i(mu.opaque, transparentPass ? 0 : 1);
  glUniform1f(mu.specular, mat.specular);
  glUniform1f(mu.shininess, std::max(1.0f, mat.shininess));

  if (item.variant != kLitPlain) {
    const GLuint tex = textures.get(mat.texture);
    if (tex != boundTexture) glBindTexture(GL_TEXTURE_2D, boundTexture = tex);
  }
  const int cull = mat.doubleSided ? 0 : 1;
  if (cull != cullState) {
    if (cull) glEnable(GL_CULL_FACE), glCullFace(GL_BACK);
    else glDisable(GL_CULL_FACE);
    cullState = cull;
  }
  // Meshes are wound clockwise as the camera sees their front; a mirroring scale flips that.
  const int front = glm::determinant(linear) < 0 ? 0 : 1;
  if (front != frontFaceState) glFrontFace((frontFaceState = front) ? GL_CW : GL_CCW);
  if (mat.depthBias != depthBiasState) {
    if (mat.depthBias != 0) glEnable(GL_POLYGON_OFFSET_FILL), glPolygonOffset(-mat.depthBias, -mat.depthBias);
    else glDisable(GL_POLYGON_OFFSET_FILL);
    depthBiasState = mat.depthBias;
  }
  glBindVertexArray(item.gpu->vao);
  glDrawElements(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace eng
