// Global: one per run of the app; a second one brought by a scene destroys itself.
#include "game/play/global.h"

#include "game/play/host_vibration.h"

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

void Global::Shake() { HostVibration::Vibrate(); }

void Global::ResetForTests() {
  Instacne = nullptr;
  showTryOn = false;
  score = 0;
  levelNum = 0;
  canShowSign = false;
}

}  // namespace rf
