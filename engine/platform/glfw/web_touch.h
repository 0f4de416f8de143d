// Touch on the browser canvas as pointer events: the first finger down presses, moves and
// releases; other fingers are ignored until it lifts. The page neither scrolls nor zooms under
// the canvas, and the browser's emulated mouse events for a tap are suppressed, so a tap
// reaches the game once.
#pragma once
#ifdef __EMSCRIPTEN__
#include "engine/core/input.h"

namespace eng::web {

// Sends touches on the element `selector` ("#canvas") to `input` from now on, in drawing-buffer
// pixels (the element's CSS box scaled to its width × height attributes). Replaces an earlier
// target; nullptr stops forwarding. `input` must outlive the forwarding.
void forwardTouches(Input* input, const char* selector);

}  // namespace eng::web
#endif  // __EMSCRIPTEN__
