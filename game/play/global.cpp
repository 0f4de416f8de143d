// Global: one per run of the app; a second one brought by a scene destroys itself.
#include "game/play/global.h"

#include "game/data/prefs_util.h"
#include "game/services/admob_ads.h"

namespace rf {

void Global::onCreate() {
  if (Instacne && Instacne != this) {
    world().destroy(&gameObject());
    return;
  }
  Instacne = this;
  world().dontDestroyOnLoad(gameObject());
}

void Global::onDestroy() {
  if (Instacne == this) Instacne = nullptr;
}

bool Global::VibrationOn() { return PrefsUtil::GetBool(kVibrateKey, true); }

void Global::SetVibrationOn(bool on) { PrefsUtil::SetBool(kVibrateKey, on); }

void Global::Shake() {
  if (!VibrationOn()) return;
  // Only a host that filled the plugin slot can vibrate (the web page does; a desktop cannot).
  if (AdmobAds::jo) {
    const auto r = AdmobAds::jo->call("ShakeShake", {});
    if (!r.ok) eng::log::debug("ShakeShake failed on the host: " + r.error);
  }
}

void Global::ResetForTests() {
  Instacne = nullptr;
  showTryOn = false;
  score = 0;
  levelNum = 0;
  canShowSign = false;
}

}  // namespace rf
