// The persistent global object: the run's score and a few flags that cross scene loads.
#pragma once
#include "engine/core/core.h"

namespace rf {

class Global : public eng::Component {
 public:
  static inline Global* Instacne = nullptr;  // (sic) the surviving instance
  static inline bool showTryOn = false;      // the try-on offer was already made in this run
  static inline int score = 0;               // score of the current run
  static inline int levelNum = 0;            // levels won in this run
  static inline bool canShowSign = false;    // the sign-in popup may open when the HUD next starts

  void onCreate() override;
  void onDestroy() override;

  // The stored vibration switch of the pause panel ("Vibrate", "true"/"false", default on).
  static constexpr const char* kVibrateKey = "Vibrate";
  static bool VibrationOn();
  static void SetVibrationOn(bool on);
  // A short vibration through the host, when a host object fills the slot (never on desktop)
  // and the player left vibration on.
  static void Shake();
  // Clears every static, for tests that start a fresh run in one process.
  static void ResetForTests();
};

}  // namespace rf
