// Private state of the GLES3 renderer, shared by its scene and sprite passes.
#pragma once
#include <string>
#include <vector>

#include "engine/render/gles3/gpu_cache.h"
#include "engine/render/gles3/render_system.h"
#include "engine/render/gles3/shader_program.h"
#include "engine/render/yaw_sectors.h"

namespace eng {

class Background;
class MeshRenderer;
struct Material;

struct RenderSystem::Impl {
  bool ok = false;
  bool pending = false;  // programs started, not yet asked about (settle())
  bool released = false;
  std::string error;
  glm::ivec2 viewport{1, 1};
  const DrawList2D* overlay = nullptr;
  glm::vec4 clearColor{0.12f, 0.12f, 0.14f, 1.0f};
  int opaqueParts = 0;  // hand-overs of the opaque meshes: 0 none but the frame's end
  bool sectorOcclusion = true;
  RenderStats stats;

  // Mesh program variants: lit without a texture, lit textured, unlit textured, lit wholly per
  // vertex. Skipping the
  // texture fetch and the lighting where unused matters on software rasterisers.
  enum Variant { kLitPlain = 0, kLitTextured = 1, kUnlit = 2, kLitVertex = 3, kVariants = 4 };
  struct MeshProgram {
    gles3::ShaderProgram program;
    GLint viewProj, opaque, toLight, lightColor, ambient, cameraPos, specular, shininess4, doubleSided;
  };
  MeshProgram meshPrograms[kVariants];
  gles3::ShaderProgram backgroundPrograms[2];  // gradient, picture
  gles3::ShaderProgram spriteProgram;
  gles3::ShaderProgram plainSpriteProgram;  // the overlay's untextured shapes
  GLint plainSpriteMatrix = -1;
  struct {
    GLint top, bottom, tint, uvTransform;
  } bu[2]{};
  struct {
    GLint matrix, texture, alphaTexture;
  } su{};
  GLuint emptyVao = 0;

  gles3::GpuMeshes meshes;
  gles3::GpuTextures textures;

  // A renderer to draw this frame. Items that draw alike (same mesh, program and material
  // settings but the colour) go out together as one instanced draw.
  struct Item {
    const MeshRenderer* renderer;
    const gles3::GpuMesh* gpu;
    const Material* material;
    float depth;  // along the camera's forward
    int variant;
    int slab;       // opaque only: a coarse depth band, so batching keeps the near-to-far order
    bool mirrored;  // the model matrix flips handedness, and so the winding
    // A mesh sorted by yaw draws only these stretches of its indices (rangeCount of them);
    // it never shares a draw, as each placement sees its own stretch.
    bool sectored = false;
    int rangeCount = 0;
    IndexRange ranges[YawSectors::kMaxRanges];
    int triangles = 0;    // what one draw of it sends
    glm::vec4 screen{0};  // window pixels it may touch (min x, min y, max x, max y), with a cover only
  };
  std::vector<Item> opaque, transparent;
  int opaqueTriangles = 0;
  struct Batch {
    const Item* first;  // the settings come from it
    std::uint32_t firstInstance, count;
    glm::vec4 screen;  // its items' screen bounds together
  };
  std::vector<Batch> batches;
  std::size_t opaqueBatches = 0;  // batches[0, opaqueBatches) are opaque, the rest transparent
  std::vector<gles3::MeshInstance> instances;
  GLuint instanceVbo = 0;
  std::size_t instanceVboBytes = 0;

  // Per-draw state already set, so repeated materials cost no GL calls.
  GLuint boundTexture = 0;
  int variantState = -1;
  int cullState = -1, frontFaceState = -1;
  float depthBiasState = -1;

  struct ParticleVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
  };
  struct ParticleBatch {
    std::uint32_t firstQuad, quadCount;
    TextureId texture;
    bool additive;
  };
  std::vector<ParticleVertex> particleVertices;
  std::vector<ParticleBatch> particleBatches;
  GLuint particleVao = 0, particleVbo = 0, particleIbo = 0;
  std::size_t particleVboBytes = 0, particleQuadsIndexed = 0;

  GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
  std::size_t overlayVboBytes = 0, overlayIboBytes = 0;

  // A GPU shades what an opaque banner hides for next to nothing, while three scissored goes at
  // each pass cost it draws; the browser draws on one, so it draws the scene whole.
#if defined(__EMSCRIPTEN__)
  static constexpr bool kCutAroundCovers = false;
#else
  static constexpr bool kCutAroundCovers = true;
#endif
  // The scene is drawn only where no opaque overlay rectangle covers it: in the rows above the
  // one found at the window's foot, and in the strips beside it (window pixels, x0 y0 x1 y1).
  glm::ivec4 scenePieces[3]{};
  int scenePieceCount = 0;
  bool cut = false;  // the pieces leave a cover out, and items carry their screen bounds
  bool findCover();  // fills scenePieces; false if nothing covers the scene

  void init();
  void settle();
  void release();
  void drawBackground(const Background& bg);
  void gather(World& world, const glm::mat4& view, const glm::mat4& viewProj, const glm::vec3& cameraPos);
  void setFrameUniforms(World& world, const glm::mat4& viewProj, const glm::vec3& cameraPos);
  static bool drawsAlike(const Item& a, const Item& b);
  static bool alikeOrder(const Item& a, const Item& b);  // a strict order that keeps alike items together
  void batch();
  void drawOpaque(const glm::ivec4& piece);
  void drawTransparent(const glm::ivec4& piece);
  int drawBatch(const Batch& b, bool transparentPass);  // the triangles sent
  void drawParticles(World& world, const glm::mat4& view, const glm::mat4& viewProj);
  void drawOverlay();
};

// Grows a GL buffer bound to `target` to hold `bytes` (doubling), then writes `data`.
void streamBuffer(GLenum target, std::size_t& capacity, const void* data, std::size_t bytes);

}  // namespace eng
