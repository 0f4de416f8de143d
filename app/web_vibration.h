// The browser's stand-in for the phone's vibration plugin: a host object whose "ShakeShake"
// buzzes through navigator.vibrate where the browser has the Vibration API.
#pragma once
#ifdef __EMSCRIPTEN__
#include "engine/sdk/host_bridge.h"

namespace app {

class WebVibration final : public eng::sdk::HostObject {
 public:
  static constexpr int kShakeMilliseconds = 30;
  // "ShakeShake" vibrates (and succeeds even where the browser cannot vibrate, as a phone
  // without a motor would); any other method fails with its name.
  eng::sdk::CallResult call(const std::string& method, const std::vector<eng::sdk::BridgeValue>& args) override;
};

}  // namespace app
#endif  // __EMSCRIPTEN__
