// GLFW window, GL ES 3.0 context through EGL, input forwarding and the frame.
#include "engine/platform/glfw/glfw_platform.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>
#include <vector>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/core/log.h"
#include "engine/render/gles3/gl.h"
#include "engine/render/png_writer.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/glfw/web_canvas.h"
#include "engine/platform/glfw/web_safe_area.h"
#endif

namespace eng {

namespace {

std::string lastGlfwError;
int liveWindows = 0;

void onGlfwError(int code, const char* text) {
  lastGlfwError = std::string(text ? text : "unknown error") + " (GLFW error " + std::to_string(code) + ")";
}

GlfwPlatform* self(GLFWwindow* w) { return static_cast<GlfwPlatform*>(glfwGetWindowUserPointer(w)); }

// The caller that asks for the reason reports it: logged here too, a player would read it twice.
void fail(std::string* error, const std::string& why) {
  if (error)
    *error = why;
  else
    log::error("[platform] " + why);
}

}  // namespace

#ifndef __EMSCRIPTEN__
namespace {
// Measured with the render bench on llvmpipe: the opaque meshes in two halves beat one part,
// three, or fixed runs of triangles: each hand-over has a cost of its own.
constexpr int kSoftwareOpaqueParts = 2;
}  // namespace
#endif

bool isSoftwareRenderer(const std::string& renderer) {
  std::string r = renderer;
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* name : {"llvmpipe", "softpipe", "swiftshader", "swrast", "software rasterizer", "software renderer",
                           "basic render driver"})
    if (r.find(name) != std::string::npos) return true;
  return false;
}

int samplesFor(const WindowDesc& desc, const std::string& renderer) {
  const int wanted = std::max(0, desc.samples);
  if (desc.softwareSamples < 0 || !isSoftwareRenderer(renderer)) return wanted;
  return std::min(wanted, desc.softwareSamples);
}

namespace {

std::string currentRenderer() {
  const auto* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return device ? device : "";
}

// The window and its context, multisampled if it can be, else without.
GLFWwindow* openWindow(const WindowDesc& desc, int samples, bool visible) {
  std::vector<int> sampleTries = {samples};
  if (samples > 0) sampleTries.push_back(0);
  for (int s : sampleTries) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
#ifndef __EMSCRIPTEN__
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
#else
    (void)visible;  // a canvas is always on the page
#endif
    glfwWindowHint(GLFW_RESIZABLE, desc.resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);  // a depth-only buffer is markedly cheaper on software GL
    glfwWindowHint(GLFW_ALPHA_BITS, 0);    // an opaque window: nothing shows through
    glfwWindowHint(GLFW_SAMPLES, s);
    if (GLFWwindow* w =
            glfwCreateWindow(std::max(1, desc.width), std::max(1, desc.height), desc.title.c_str(), nullptr, nullptr))
      return w;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<GlfwPlatform> GlfwPlatform::create(const WindowDesc& desc, World& world, std::string* error) {
  glfwSetErrorCallback(onGlfwError);
  lastGlfwError.clear();
  int samples = std::max(0, desc.samples);
#ifdef __EMSCRIPTEN__
  // The device is known only once the canvas has a context, and a canvas keeps the settings of
  // its first one. That one is made without multisampling, what a software renderer keeps (a
  // context costs the most there, and one is made only once); a device that multisamples gets
  // a fresh canvas.
  if (liveWindows == 0) {
    samples = samplesFor(desc, web::openPlainContext());
    if (samples > 0) web::freshCanvas();
  }
#endif
  if (liveWindows == 0 && !glfwInit()) {
    fail(error,
         "no display: " + (lastGlfwError.empty() ? std::string("the window system cannot start") : lastGlfwError));
    return nullptr;
  }
  std::unique_ptr<GlfwPlatform> p(new GlfwPlatform(world, desc));

#ifdef __EMSCRIPTEN__
  p->window_ = openWindow(desc, samples, true);
#else
  // The device is known only once a context exists: the window opens hidden, and again with
  // fewer samples when it turns out to rasterise on the CPU.
  p->window_ = openWindow(desc, samples, false);
  if (p->window_) {
    glfwMakeContextCurrent(p->window_);
    const int fit = samplesFor(desc, currentRenderer());
    if (fit < samples) {
      glfwMakeContextCurrent(nullptr);
      glfwDestroyWindow(p->window_);
      samples = fit;
      p->window_ = openWindow(desc, samples, false);
    }
  }
#endif
  if (!p->window_) {
    if (liveWindows == 0) glfwTerminate();
    fail(error, "no GL ES 3.0 for it: " + (lastGlfwError.empty() ? std::string("unknown reason") : lastGlfwError));
    return nullptr;
  }
  ++liveWindows;
  glfwSetWindowUserPointer(p->window_, p.get());
  glfwMakeContextCurrent(p->window_);
#ifndef __EMSCRIPTEN__
  glfwSwapInterval(desc.vsync ? 1 : 0);  // in the browser, requestAnimationFrame paces the frames
#endif
  glfwSetMouseButtonCallback(p->window_, onMouseButton);
  glfwSetCursorPosCallback(p->window_, onCursor);
  glfwSetKeyCallback(p->window_, onKey);
  glfwSetWindowFocusCallback(p->window_, onFocus);
  glfwSetWindowIconifyCallback(p->window_, onIconify);

  auto renderer = std::make_unique<RenderSystem>();
#ifndef __EMSCRIPTEN__
  if (!renderer->ok()) {
    fail(error, "the renderer cannot start: " + renderer->error());
    renderer->releaseGpu();
    return nullptr;  // the destructor closes the window
  }
#endif
  // The browser compiles the shaders while the first frame is worked out; whoever runs the
  // page asks renderer().ok() once that frame is drawn.
  p->renderer_ = &world.addSystem(std::move(renderer));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  p->device_ = currentRenderer();
  GLint got = 0;
  glGetIntegerv(GL_SAMPLES, &got);
  p->samples_ = got;
  log::info(std::string("[platform] window open: ") + (version ? version : "?") + " on " +
            (p->device_.empty() ? "?" : p->device_) + ", " + std::to_string(got) + "x multisampling");
  if (got < desc.samples && isSoftwareRenderer(p->device_))
    log::info("[platform] " + p->device_ + " rasterises on the CPU: " + std::to_string(got) + " samples instead of " +
              std::to_string(desc.samples));
#ifndef __EMSCRIPTEN__
  // Such a rasteriser starts on a frame only when it is handed over; in parts, its threads fill
  // in the first while the rest is sent. (A browser hands over at its own pace.)
  if (isSoftwareRenderer(p->device_)) p->renderer_->setHandOvers(kSoftwareOpaqueParts);
#endif
#ifdef __EMSCRIPTEN__
  p->safeArea_ = std::make_unique<web::PageSafeArea>();
#endif
  if (desc.fullscreen) p->toggleFullscreen();
#ifndef __EMSCRIPTEN__
  glfwShowWindow(p->window_);
#endif
  p->syncSizes();
  return p;
}

GlfwPlatform::~GlfwPlatform() {
  if (!window_) return;
  glfwMakeContextCurrent(window_);
  if (renderer_) renderer_->releaseGpu();
  glfwDestroyWindow(window_);
  if (--liveWindows == 0) glfwTerminate();
}

bool GlfwPlatform::shouldClose() const { return glfwWindowShouldClose(window_) != 0; }
void GlfwPlatform::requestClose() { glfwSetWindowShouldClose(window_, GLFW_TRUE); }

glm::ivec2 GlfwPlatform::framebufferSize() const {
  glm::ivec2 s;
  glfwGetFramebufferSize(window_, &s.x, &s.y);
  return s;
}

glm::ivec2 GlfwPlatform::windowSize() const {
  glm::ivec2 s;
  glfwGetWindowSize(window_, &s.x, &s.y);
  return s;
}

void GlfwPlatform::setSafeArea(std::unique_ptr<SafeArea> source) {
  safeArea_ = std::move(source);
  syncSizes();
}

void GlfwPlatform::syncSizes() {
  const glm::ivec2 fb = framebufferSize();
  world_.input().setWindowSize(glm::vec2(fb));
  world_.input().setSafeInsets(safeArea_ ? safeArea_->insets(glm::vec2(fb)) : Insets{});
  renderer_->setViewport(fb);
}

bool GlfwPlatform::frame() {
  if (shouldClose()) return false;
  glfwMakeContextCurrent(window_);
  glfwPollEvents();
  const double now = glfwGetTime();
  const int fps = std::max(1, world_.time().targetFrameRate);
  // The first frame and long stalls (a dragged window, a debugger) count as one nominal frame.
  float dt = lastTime_ < 0 ? 1.0f / static_cast<float>(fps) : static_cast<float>(now - lastTime_);
  if (dt > 0.25f) dt = 1.0f / static_cast<float>(fps);
  lastTime_ = now;
  syncSizes();
  if (fixedSteps_ > 0) dt = 1.0f / static_cast<float>(fps);
  for (int step = 0; step < std::max(1, fixedSteps_); ++step) {
    if (beforeStep_) beforeStep_();
    world_.frame(dt);
  }
  const double drawStart = glfwGetTime();
  world_.render();
  // Read before the swap: afterwards the back buffer holds nothing defined.
  if (keepFrames_) readFrame(lastFrame_);
  glfwSwapBuffers(window_);
  drawMs_ = (glfwGetTime() - drawStart) * 1000;
  ++frames_;
#ifndef __EMSCRIPTEN__
  if (desc_.limitFrameRate) {
    const double left = 1.0 / fps - (glfwGetTime() - now);
    if (left > 0.0005) std::this_thread::sleep_for(std::chrono::duration<double>(left));
  }
#endif
  return !shouldClose();
}

Image GlfwPlatform::captureFrame() {
  glfwMakeContextCurrent(window_);
  syncSizes();
  world_.render();
  Image img;
  readFrame(img);
  return img;
}

void GlfwPlatform::readFrame(Image& img) {
  const glm::ivec2 s = framebufferSize();
  img.width = s.x;
  img.height = s.y;
  img.rgba.resize(static_cast<std::size_t>(s.x) * static_cast<std::size_t>(s.y) * 4);
  // A multisampled picture is resolved into a plain buffer first: not every driver resolves
  // when reading the window's own buffer.
  GLuint fbo = 0, colour = 0;
  if (samples_ > 0) {
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, s.x, s.y);  // the window's format: a resolve may not convert
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glBlitFramebuffer(0, 0, s.x, s.y, 0, 0, s.x, s.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, s.x, s.y, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  if (fbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &colour);
  }
  // GL reads bottom row first.
  const std::size_t row = static_cast<std::size_t>(s.x) * 4;
  std::vector<std::uint8_t> tmp(row);
  for (int y = 0; y < s.y / 2; ++y) {
    std::uint8_t* a = &img.rgba[static_cast<std::size_t>(y) * row];
    std::uint8_t* b = &img.rgba[static_cast<std::size_t>(s.y - 1 - y) * row];
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the window is opaque
}

bool GlfwPlatform::saveScreenshot(const std::string& path) {
  std::string error;
  if (!writePng(path, keepFrames_ && !lastFrame_.rgba.empty() ? lastFrame_ : captureFrame(), &error)) {
    log::error("[platform] screenshot: " + error);
    return false;
  }
  log::info("[platform] screenshot saved to " + path);
  return true;
}

void GlfwPlatform::toggleFullscreen() {
#ifndef __EMSCRIPTEN__
  if (GLFWmonitor* current = glfwGetWindowMonitor(window_)) {
    (void)current;
    glfwSetWindowMonitor(window_, nullptr, windowedRect_.x, windowedRect_.y, windowedRect_.z, windowedRect_.w, 0);
    return;
  }
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
  if (!mode) return;
  glfwGetWindowPos(window_, &windowedRect_.x, &windowedRect_.y);
  glfwGetWindowSize(window_, &windowedRect_.z, &windowedRect_.w);
  glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
#endif
}

glm::vec2 GlfwPlatform::toFramebuffer(double x, double y) const {
  const glm::vec2 win(windowSize());
  const glm::vec2 fb(framebufferSize());
  const glm::vec2 scale(win.x > 0 ? fb.x / win.x : 1.0f, win.y > 0 ? fb.y / win.y : 1.0f);
  return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * scale;
}

void GlfwPlatform::setPaused(bool paused) { world_.holdPause(PauseHolder::Focus, paused); }

void GlfwPlatform::onMouseButton(GLFWwindow* w, int button, int action, int /*mods*/) {
  if (button != GLFW_MOUSE_BUTTON_LEFT) return;
  GlfwPlatform* p = self(w);
  double x = 0, y = 0;
  glfwGetCursorPos(w, &x, &y);
  const auto type = action == GLFW_PRESS ? PointerEvent::Type::Press : PointerEvent::Type::Release;
  p->world_.input().push({type, p->toFramebuffer(x, y)});
}

void GlfwPlatform::onCursor(GLFWwindow* w, double x, double y) {
  GlfwPlatform* p = self(w);
  p->world_.input().push({PointerEvent::Type::Move, p->toFramebuffer(x, y)});
}

void GlfwPlatform::onKey(GLFWwindow* w, int key, int /*scancode*/, int action, int /*mods*/) {
  if (action != GLFW_PRESS) return;
#ifndef __EMSCRIPTEN__
  if (key == GLFW_KEY_ESCAPE) glfwSetWindowShouldClose(w, GLFW_TRUE);  // a page cannot close itself
#endif
  if (key == GLFW_KEY_F11) self(w)->toggleFullscreen();
}

void GlfwPlatform::onFocus(GLFWwindow* w, int focused) {
  GlfwPlatform* p = self(w);
  p->focused_ = focused != 0;
  p->setPaused(!p->focused_ || p->iconified_);
}

void GlfwPlatform::onIconify(GLFWwindow* w, int iconified) {
  GlfwPlatform* p = self(w);
  p->iconified_ = iconified != 0;
  p->setPaused(!p->focused_ || p->iconified_);
}

}  // namespace eng
