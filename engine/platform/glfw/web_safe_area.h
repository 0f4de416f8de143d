// The browser's safe area: the page (web/shell/page.js) measures CSS env(safe-area-inset-*)
// against the canvas's box whenever the page is resized or turned and publishes the result as
// window.ringfallSafeArea (shares of the box, top, right, bottom, left); this reads it.
#pragma once
#ifdef __EMSCRIPTEN__
#include "engine/platform/safe_area.h"

namespace eng::web {

class PageSafeArea : public SafeArea {
 public:
  // No inset where the page publishes nothing (a page without the measuring element).
  Insets insets(glm::vec2 windowPixels) override;
};

}  // namespace eng::web
#endif  // __EMSCRIPTEN__
