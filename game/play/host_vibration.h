// The host's vibrator slot: empty on a desktop (no vibrator); the web build fills it with the
// browser's Vibration API. Shake calls "ShakeShake" only when it is filled.
#pragma once
#include <functional>

namespace rf {

class HostVibration {
 public:
  static void Set(std::function<void()> shakeShake) { slot() = std::move(shakeShake); }
  static bool Connected() { return static_cast<bool>(slot()); }
  static void Vibrate() {
    if (slot()) slot()();
  }

 private:
  static std::function<void()>& slot() {
    static std::function<void()> s;
    return s;
  }
};

}  // namespace rf
