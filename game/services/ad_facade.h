// Static forwarders to the inactive ad front: AdFacade calls AdmobAds.Instance, AdShortcuts
// calls AdFacade. Without an AdmobAds instance nothing happens and no continuation runs.
#pragma once
#include <functional>

namespace rf {

class AdFacade {
 public:
  static void ShowAllInterstitial(const std::function<void()>& onDone);
  static void ShowBanner();
};

class AdShortcuts {
 public:
  static void ShowAllInterstitial(const std::function<void()>& onDone) { AdFacade::ShowAllInterstitial(onDone); }
  static void ShowBanner() { AdFacade::ShowBanner(); }
};

}  // namespace rf
