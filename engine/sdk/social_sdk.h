// The social-network SDK (app events): started with an init-complete callback and a callback
// that tells the game to hide or show itself while the SDK's own screens are up.
#pragma once
#include <functional>

namespace eng::sdk {

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  // `onInitComplete` runs once the SDK is ready; `onHideGame(true)` when the SDK covers the
  // game, `onHideGame(false)` when it leaves. Both run later on the main thread.
  virtual void init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) = 0;
  virtual bool isInitialized() const = 0;
};

}  // namespace eng::sdk
