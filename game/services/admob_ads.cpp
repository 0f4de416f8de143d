// The inactive ad front.
#include "game/services/admob_ads.h"

#include "game/services/logw.h"

namespace rf {

void AdmobAds::onCreate() {
  if (Instance && Instance != this) {
    world().destroy(&gameObject());
    return;
  }
  Instance = this;
  world().dontDestroyOnLoad(gameObject());
}

void AdmobAds::onDestroy() {
  // A duplicate destroyed by onCreate never became Instance; without this test its end would clear
  // the pointer to the surviving one.
  if (Instance == this) Instance = nullptr;
}

void AdmobAds::onApplicationPause(bool paused) {
  if (Instance != this) return;
  Logw::Log(std::string("OnApplicationPause_") + (paused ? "True" : "False"));
}

void AdmobAds::ResetForTests() {
  Instance = nullptr;
  jo.reset();
  jc.reset();
}

void AdmobAds::ShowAllInterstitial(const std::function<void()>& onDone) {
  // Calling an empty std::function throws, so a missing continuation is skipped.
  if (onDone) onDone();
}

}  // namespace rf
