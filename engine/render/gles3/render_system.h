// The GLES3 renderer, an engine System: each render(World&) draws the opaque meshes near to
// far, the background where they left the screen empty, transparent meshes back to front,
// particles, then the 2D overlay on top.
// Create it with a current GL ES 3.0 (or WebGL 2) context; headless runs never make one.
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/render/draw_list_2d.h"

namespace eng {

struct RenderStats {
  int opaqueDraws = 0;  // meshes drawn
  int transparentDraws = 0;
  int drawCalls = 0;  // mesh draw calls: alike meshes share one
  int culled = 0;     // meshes outside the view, not drawn
  int particles = 0;
  int overlayCommands = 0;
  int gpuMeshes = 0;  // meshes with a copy on the GPU
  int triangles = 0;  // mesh triangles sent to be drawn (particles and the overlay aside)
};

class RenderSystem : public System {
 public:
  RenderSystem();
  ~RenderSystem() override;

  // False when the shaders failed to build (error() says why); render() then only clears.
  bool ok() const;
  const std::string& error() const;

  // Size of the framebuffer drawn into, pixels. The platform sets it every frame.
  void setViewport(glm::ivec2 framebufferPx);
  glm::ivec2 viewport() const;
  // The UI's list, drawn last in window pixels (origin top-left); nullptr = none. The list
  // must stay alive while set and be filled before render() runs.
  void setOverlay(const DrawList2D* overlay);
  // Colour the frame is cleared to when the scene has no Background.
  void setClearColor(const glm::vec4& color);
  // Hand the drawing over in parts: the opaque meshes in `opaqueParts` even parts, the rest
  // with the last (0: all of it once, at the frame's end). A rasteriser on the CPU
  // then fills in one part while the next is still being sent, where it would otherwise wait
  // for the whole frame before starting; yet each hand-over has a cost of its own.
  void setHandOvers(int opaqueParts);
  // Whether sorted meshes leave out the sectors their renderers' occlusion says are hidden (on
  // unless turned off, as a test that compares the two does).
  void setSectorOcclusion(bool on);

  void render(World& world) override;

  // Deletes every GL object now, while the context is still current; later calls do nothing.
  void releaseGpu();

  const RenderStats& lastStats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
