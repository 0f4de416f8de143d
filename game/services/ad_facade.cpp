// The forwarders to AdmobAds.
#include "game/services/ad_facade.h"

#include "game/services/admob_ads.h"

namespace rf {

// With an instance, onDone runs before this call returns, because AdmobAds invokes it directly.
void AdFacade::ShowAllInterstitial(const std::function<void()>& onDone) {
  if (AdmobAds::Instance) AdmobAds::Instance->ShowAllInterstitial(onDone);
}

void AdFacade::ShowBanner() {
  if (AdmobAds::Instance) AdmobAds::Instance->ShowBanner();
}

}  // namespace rf
