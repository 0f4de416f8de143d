// navigator.vibrate behind the host-object interface.
#ifdef __EMSCRIPTEN__
#include "app/web_vibration.h"

#include <emscripten.h>

namespace {

// 1 when the browser took the request, 0 when it has no Vibration API or refused (no user
// gesture yet, a desktop without a motor).
// clang-format off
EM_JS(int, rf_vibrate, (int ms), {
  try {
    if (typeof navigator.vibrate !== "function") return 0;
    return navigator.vibrate(ms) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
// clang-format on

}  // namespace

namespace app {

eng::sdk::CallResult WebVibration::call(const std::string& method, const std::vector<eng::sdk::BridgeValue>&) {
  if (method != "ShakeShake") return eng::sdk::CallResult::failure("no method " + method + " on the vibration object");
  rf_vibrate(kShakeMilliseconds);
  return eng::sdk::CallResult::success();
}

}  // namespace app
#endif  // __EMSCRIPTEN__
