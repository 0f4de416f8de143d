// The test buttons.
#include "game/services/debug_test_buttons.h"

#include "game/services/ad_facade.h"
#include "game/services/logw.h"

namespace rf {

// Forwards button presses to the ad shortcuts; the interstitial's continuation only logs a line
// when it runs.
void Test::Click1() {
  if (!onInterstitialDone_) onInterstitialDone_ = [] { Logw::Log("LoadGame"); };
  AdShortcuts::ShowAllInterstitial(onInterstitialDone_);
}

void Test::Click2() { AdShortcuts::ShowBanner(); }

}  // namespace rf
