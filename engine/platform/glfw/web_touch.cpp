// Touch listeners on the canvas, through EM_JS, and the way back into the engine's input.
#ifdef __EMSCRIPTEN__
#include "engine/platform/glfw/web_touch.h"

#include <emscripten.h>

namespace {

eng::Input* g_target = nullptr;

// Window-level listeners in the capture phase see the touch before the canvas's own listeners
// (Emscripten's GLFW turns touches into mouse presses at stale cursor positions), and stop it
// there. type: 0 press, 1 move, 2 release.
// clang-format off
EM_JS(void, rf_install_touch_listeners, (const char* selectorPtr), {
  var selector = UTF8ToString(selectorPtr);
  if (window.rfTouchListeners) {
    window.rfTouchListeners.selector = selector;
    return;
  }
  var state = {selector : selector, finger : null};
  window.rfTouchListeners = state;
  function toPixels(canvas, touch) {
    var r = canvas.getBoundingClientRect();
    var sx = r.width > 0 ? canvas.width / r.width : 1;
    var sy = r.height > 0 ? canvas.height / r.height : 1;
    return [ (touch.clientX - r.left) * sx, (touch.clientY - r.top) * sy ];
  }
  function find(list, id) {
    for (var i = 0; i < list.length; ++i)
      if (list[i].identifier === id) return list[i];
    return null;
  }
  function handle(e) {
    var canvas = document.querySelector(state.selector);
    if (!canvas || e.target !== canvas) return;
    e.preventDefault();
    e.stopPropagation();
    var t, p;
    if (e.type === "touchstart") {
      if (state.finger !== null) return;
      t = e.changedTouches[0];
      state.finger = t.identifier;
      p = toPixels(canvas, t);
      _rf_web_touch(0, p[0], p[1]);
      return;
    }
    if (state.finger === null) return;
    t = find(e.changedTouches, state.finger);
    if (!t) return;
    p = toPixels(canvas, t);
    if (e.type === "touchmove") {
      _rf_web_touch(1, p[0], p[1]);
    } else {
      state.finger = null;
      _rf_web_touch(2, p[0], p[1]);
    }
  }
  [ "touchstart", "touchmove", "touchend", "touchcancel" ].forEach(function(type) {
    window.addEventListener(type, handle, {capture : true, passive : false});
  });
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void rf_web_touch(int type, double x, double y) {
  if (!g_target) return;
  using T = eng::PointerEvent::Type;
  const T kind = type == 0 ? T::Press : type == 1 ? T::Move : T::Release;
  g_target->push({kind, {static_cast<float>(x), static_cast<float>(y)}});
}

namespace eng::web {

void forwardTouches(Input* input, const char* selector) {
  g_target = input;
  if (input) rf_install_touch_listeners(selector);
}

}  // namespace eng::web
#endif  // __EMSCRIPTEN__
