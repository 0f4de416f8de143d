// The browser side of the GLFW platform: the canvas's drawing buffer follows the size the page
// gives its box, times devicePixelRatio, so the picture stays sharp on dense screens.
#pragma once
#ifdef __EMSCRIPTEN__
#include <glm/glm.hpp>
#include <string>

struct GLFWwindow;

namespace eng::web {

// The drawing-buffer size, in pixels, that the element `selector` ("#canvas") needs now: its
// CSS box times devicePixelRatio (capped at `maxRatio`), at least 1×1.
glm::ivec2 canvasPixelsWanted(const char* selector, double maxRatio = 3.0);

// Resizes the canvas buffer (and GLFW's idea of the window) when the page's box or ratio
// changed; true when it did. Cheap enough to call every frame.
bool fitCanvas(GLFWwindow* window, const char* selector, double maxRatio = 3.0);

// Gives the page's canvas (Module.canvas) the WebGL 2 context of a window without
// multisampling, which such a window then keeps, and returns what rasterises it (the unmasked
// GL_RENDERER where the browser tells); "" without WebGL 2.
std::string openPlainContext();

// Puts a copy of the canvas without a context in its place: a canvas keeps the settings of its
// first context, so a window that multisamples needs a new one. Before glfwInit, which listens
// on the canvas.
void freshCanvas();

}  // namespace eng::web
#endif  // __EMSCRIPTEN__
