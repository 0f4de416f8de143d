// The game's second, inactive ad front, used by the debug buttons: an interstitial request
// runs its continuation at once and shows nothing; banner and video requests do nothing.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/core.h"
#include "engine/sdk/host_bridge.h"

namespace rf {

class AdmobAds : public eng::Component {
 public:
  static inline AdmobAds* Instance = nullptr;
  // Slots for a plugin object and class of the phone's runtime. No operation fills them; on
  // desktop they stay empty, the web build may put its vibration object in `jo`.
  static inline std::shared_ptr<eng::sdk::HostObject> jo;
  static inline std::shared_ptr<eng::sdk::HostObject> jc;

  void onCreate() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;

  void ShowAllInterstitial(const std::function<void()>& onDone);
  void ShowBanner() {}
  void HideBanner() {}
  void ShowAdMobRewardVideo_freecoins() {}
  bool HasRewardVideo() const { return false; }

  static void ResetForTests();
};

}  // namespace rf
