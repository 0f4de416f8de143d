// The panel of test buttons for a device: Click1 asks the inactive ad front for an
// interstitial (its continuation writes "LoadGame" to the on-screen log), Click2 for the banner.
#pragma once
#include <functional>

#include "engine/core/core.h"

namespace rf {

class Test : public eng::Component {
 public:
  void Click0() {}
  void Click1();
  void Click2();
  void Click3() {}

 private:
  std::function<void()> onInterstitialDone_;  // made once, reused by every Click1
};

}  // namespace rf
