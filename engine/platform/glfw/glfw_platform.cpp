// GLFW window, GL ES 3.0 context through EGL, input forwarding and the frame.
#include "engine/platform/glfw/glfw_platform.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/core/log.h"
#include "engine/render/gles3/gl.h"
#include "engine/render/png_writer.h"

namespace eng {

namespace {

std::string lastGlfwError;
int liveWindows = 0;

void onGlfwError(int code, const char* text) {
  lastGlfwError = std::string(text ? text : "unknown error") + " (GLFW error " + std::to_string(code) + ")";
}

GlfwPlatform* self(GLFWwindow* w) { return static_cast<GlfwPlatform*>(glfwGetWindowUserPointer(w)); }

void fail(std::string* error, const std::string& why) {
  log::error("[platform] " + why);
  if (error) *error = why;
}

}  // namespace

std::unique_ptr<GlfwPlatform> GlfwPlatform::create(const WindowDesc& desc, World& world, std::string* error) {
  glfwSetErrorCallback(onGlfwError);
  lastGlfwError.clear();
  if (liveWindows == 0 && !glfwInit()) {
    fail(error, "cannot open a window: " + (lastGlfwError.empty() ? std::string("no display") : lastGlfwError));
    return nullptr;
  }
  std::unique_ptr<GlfwPlatform> p(new GlfwPlatform(world, desc));

  // Multisampling first, then without it: software and older drivers may refuse it.
  std::vector<int> sampleTries = {std::max(0, desc.samples)};
  if (desc.samples > 0) sampleTries.push_back(0);
  for (int samples : sampleTries) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
#ifndef __EMSCRIPTEN__
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
#endif
    glfwWindowHint(GLFW_RESIZABLE, desc.resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);  // a depth-only buffer is markedly cheaper on software GL
    glfwWindowHint(GLFW_ALPHA_BITS, 0);  // an opaque window: nothing shows through
    glfwWindowHint(GLFW_SAMPLES, samples);
    p->window_ = glfwCreateWindow(std::max(1, desc.width), std::max(1, desc.height), desc.title.c_str(), nullptr, nullptr);
    if (p->window_) break;
  }
  if (!p->window_) {
    if (liveWindows == 0) glfwTerminate();
    fail(error, "cannot create a GL ES 3.0 window: " + (lastGlfwError.empty() ? std::string("unknown reason") : lastGlfwError));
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
  if (!renderer->ok()) {
    fail(error, "the renderer cannot start: " + renderer->error());
    renderer->releaseGpu();
    return nullptr;  // the destructor closes the window
  }
  p->renderer_ = &world.addSystem(std::move(renderer));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  log::info(std::string("[platform] window open: ") + (version ? version : "?") + " on " + (device ? device : "?"));
  if (desc.fullscreen) p->toggleFullscreen();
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

void GlfwPlatform::syncSizes() {
  const glm::ivec2 fb = framebufferSize();
  world_.input().setWindowSize(glm::vec2(fb));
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
  world_.frame(dt);
  world_.render();
  glfwSwapBuffers(window_);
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
  const glm::ivec2 s = framebufferSize();
  Image img;
  img.width = s.x;
  img.height = s.y;
  img.rgba.resize(static_cast<std::size_t>(s.x) * static_cast<std::size_t>(s.y) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, s.x, s.y, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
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
  return img;
}

bool GlfwPlatform::saveScreenshot(const std::string& path) {
  std::string error;
  if (!writePng(path, captureFrame(), &error)) {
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

void GlfwPlatform::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  world_.setApplicationPaused(paused);
}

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
