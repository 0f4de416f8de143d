// The desktop (and web) platform over GLFW: a portrait window with a GL ES 3.0 context,
// pointer input in framebuffer pixels, and one non-blocking frame() per loop turn — called
// by the app's loop on desktop and by the browser's main loop on the web.
#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/safe_area.h"
#include "engine/platform/window.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/gles3/render_system.h"
#include "engine/render/image.h"

struct GLFWwindow;

namespace eng {

// True when a GL_RENDERER string names a rasteriser that runs on the CPU.
bool isSoftwareRenderer(const std::string& renderer);
// The samples a window described by `desc` gets on `renderer`.
int samplesFor(const WindowDesc& desc, const std::string& renderer);

class GlfwPlatform final : public Window {
 public:
  // Opens the window and adds a RenderSystem to `world`. nullptr with the reason in *error
  // when there is no display or no GL ES 3 context. `world` must outlive the platform.
  static std::unique_ptr<GlfwPlatform> create(const WindowDesc& desc, World& world, std::string* error = nullptr);
  ~GlfwPlatform() override;
  GlfwPlatform(const GlfwPlatform&) = delete;
  GlfwPlatform& operator=(const GlfwPlatform&) = delete;

  bool frame() override;
  void setFixedSteps(int steps) override { fixedSteps_ = steps; }
  void setBeforeStep(std::function<void()> hook) override { beforeStep_ = std::move(hook); }
  // Where the safe-area insets come from, asked each frame (none: no insets). In the browser
  // the page's CSS safe area is the default; a desktop window is given one to simulate a phone.
  void setSafeArea(std::unique_ptr<SafeArea> source) override;
  double lastDrawMs() const override { return drawMs_; }
  bool shouldClose() const override;
  void requestClose() override;
  void toggleFullscreen();

  Image captureFrame() override;
  void keepEachFrame(bool on) override { keepFrames_ = on; }
  // The frame kept is the one on the screen: drawing again after the run's last frame may show
  // a scene that is only half set up.
  bool saveScreenshot(const std::string& path) override;

  glm::ivec2 framebufferSize() const;                    // pixels
  int samples() const { return samples_; }               // multisampling the window got
  const std::string& device() const { return device_; }  // GL_RENDERER
  glm::ivec2 windowSize() const;                         // screen coordinates
  RenderSystem& renderer() { return *renderer_; }
  void setOverlay(const DrawList2D* overlay) override { renderer_->setOverlay(overlay); }
  std::uint64_t framesRun() const { return frames_; }
  GLFWwindow* window() const { return window_; }

 private:
  // Reads the frame being drawn into `img` (resized to the framebuffer).
  void readFrame(Image& img);

  GlfwPlatform(World& world, const WindowDesc& desc) : world_(world), desc_(desc) {}
  static void onMouseButton(GLFWwindow* w, int button, int action, int mods);
  static void onCursor(GLFWwindow* w, double x, double y);
  static void onKey(GLFWwindow* w, int key, int scancode, int action, int mods);
  static void onFocus(GLFWwindow* w, int focused);
  static void onIconify(GLFWwindow* w, int iconified);
  glm::vec2 toFramebuffer(double x, double y) const;
  void setPaused(bool paused);
  void syncSizes();

  World& world_;
  WindowDesc desc_;
  GLFWwindow* window_ = nullptr;
  RenderSystem* renderer_ = nullptr;  // owned by the world
  double lastTime_ = -1;
  double drawMs_ = 0;
  int fixedSteps_ = 0;
  std::function<void()> beforeStep_;
  std::unique_ptr<SafeArea> safeArea_;
  std::uint64_t frames_ = 0;
  bool keepFrames_ = false;
  Image lastFrame_;
  bool focused_ = true;
  bool iconified_ = false;
  glm::ivec4 windowedRect_{0};  // position and size before going full screen
  int samples_ = 0;
  std::string device_;
};

}  // namespace eng
