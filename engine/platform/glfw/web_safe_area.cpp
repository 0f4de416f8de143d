// Reading the page's safe area: shares of the canvas box, scaled to its drawing buffer.
#ifdef __EMSCRIPTEN__
#include "engine/platform/glfw/web_safe_area.h"

#include <emscripten.h>

namespace {

// Writes four shares (top, right, bottom, left) to out[0..4); zeros when the page has none.
// clang-format off
EM_JS(void, rf_page_safe_area, (float* out), {
  var a = window.ringfallSafeArea;
  var keys = ["top", "right", "bottom", "left"];
  for (var i = 0; i < 4; ++i) {
    var v = a ? Number(a[keys[i]]) : 0;
    HEAPF32[(out >> 2) + i] = isFinite(v) ? v : 0;
  }
});
// clang-format on

}  // namespace

namespace eng::web {

Insets PageSafeArea::insets(glm::vec2 windowPixels) {
  float share[4] = {};
  rf_page_safe_area(share);
  return {share[0] * windowPixels.y, share[1] * windowPixels.x, share[2] * windowPixels.y, share[3] * windowPixels.x};
}

}  // namespace eng::web
#endif  // __EMSCRIPTEN__
