// Canvas buffer sizing from the CSS box and devicePixelRatio.
#ifdef __EMSCRIPTEN__
#include "engine/platform/glfw/web_canvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace {

// Straight to the canvas and GLFW's resize listener: glfwSetWindowSize would also leave or
// request full screen (and pointer lock) whenever the size matches the screen's.
// clang-format off
EM_JS(void, rf_set_canvas_size, (int w, int h), { Browser.setCanvasSize(w, h); });
// Gives the page's canvas the WebGL 2 context a window without multisampling asks for (GLFW
// then finds it and keeps it) and copies the renderer's name into buf[0..cap).
EM_JS(void, rf_plain_context, (char* buf, int cap), {
  var name = "";
  try {
    var gl = Module["canvas"].getContext("webgl2", {antialias: false, alpha: false, depth: true, stencil: false});
    if (gl) {
      var info = gl.getExtension("WEBGL_debug_renderer_info");
      name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || "");
    }
  } catch (e) {
  }
  stringToUTF8(name, buf, cap);
});
// A copy of the canvas, without a context, takes its place on the page.
EM_JS(void, rf_fresh_canvas, (), {
  var old = Module["canvas"];
  var gl = old.getContext("webgl2");
  var lose = gl && gl.getExtension("WEBGL_lose_context");
  if (lose) lose.loseContext();
  var fresh = old.cloneNode(false);
  old.parentNode.replaceChild(fresh, old);
  Module["canvas"] = fresh;
});
// clang-format on

}  // namespace

namespace eng::web {

glm::ivec2 canvasPixelsWanted(const char* selector, double maxRatio) {
  double w = 0, h = 0;
  if (emscripten_get_element_css_size(selector, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) return {1, 1};
  const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, std::max(1.0, maxRatio));
  return {std::max(1, static_cast<int>(std::lround(w * ratio))), std::max(1, static_cast<int>(std::lround(h * ratio)))};
}

std::string openPlainContext() {
  char name[256] = {};
  rf_plain_context(name, sizeof name);
  return name;
}

void freshCanvas() { rf_fresh_canvas(); }

bool fitCanvas(GLFWwindow* window, const char* selector, double maxRatio) {
  const glm::ivec2 want = canvasPixelsWanted(selector, maxRatio);
  glm::ivec2 have;
  glfwGetFramebufferSize(window, &have.x, &have.y);
  if (want == have) return false;
  rf_set_canvas_size(want.x, want.y);
  return true;
}

}  // namespace eng::web
#endif  // __EMSCRIPTEN__
