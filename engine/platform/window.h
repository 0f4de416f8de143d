// A window the game runs in, as the app drives it: what a window back-end (GLFW over GL ES 3)
// offers once it is open. The app reaches a desktop window only through this, so a headless run
// never loads the window's libraries.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/safe_area.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/image.h"

namespace eng {

struct WindowDesc {
  int width = 540;  // window size in screen coordinates (HiDPI screens give more pixels)
  int height = 960;
  std::string title = "Ringfall";
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;           // swap interval 1
  bool limitFrameRate = true;  // desktop: wait out the rest of a frame when vsync does not
  int samples = 4;             // multisampling; falls back to none when unavailable
  // A software rasteriser (llvmpipe, softpipe, SwiftShader) shades every sample on the CPU,
  // which costs it several times a frame without: there the window gets at most this many
  // samples (-1 = as many as `samples`).
  int softwareSamples = 0;
};

class Window {
 public:
  virtual ~Window() = default;

  // One frame: events, the world's frame, drawing, swap. False once the window is to close.
  virtual bool frame() = 0;
  virtual bool shouldClose() const = 0;
  virtual void requestClose() = 0;
  // Each frame advances the world by `steps` frames of exactly 1/targetFrameRate s, whatever the
  // clock says, and draws once (0: one frame of the time that passed). A test's game then plays
  // the same at any frame rate. The hook runs before each world frame (the autoplay bot).
  virtual void setFixedSteps(int steps) = 0;
  virtual void setBeforeStep(std::function<void()> hook) = 0;
  // Where the safe-area insets come from, asked each frame (none: no insets).
  virtual void setSafeArea(std::unique_ptr<SafeArea> source) = 0;
  // 2D drawing put over the 3D picture each frame (the UI).
  virtual void setOverlay(const DrawList2D* overlay) = 0;
  // Wall milliseconds the last frame spent drawing and swapping.
  virtual double lastDrawMs() const = 0;
  // Draws the current state once more and reads it back: RGBA8, rows top to bottom.
  virtual Image captureFrame() = 0;
  // Keeps a copy of each frame as drawn, before it is shown (a read-back per frame: for a run
  // that ends with a screenshot).
  virtual void keepEachFrame(bool on) = 0;
  // The last frame kept, or else captureFrame(), written as PNG; false (and a log line) on
  // failure.
  virtual bool saveScreenshot(const std::string& path) = 0;
};

}  // namespace eng
