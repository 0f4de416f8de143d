// Interstitials through the mediation SDK: one is loaded at start and after each close, and
// shown when asked if the SDK has one ready.
#pragma once
#include "engine/core/core.h"

namespace rf {

class InterstitialControl : public eng::Component {
 public:
  void start() override;  // registers the SDK's eight interstitial handlers, then loads one

  void LoadInterstitial();
  void ShowInterstitial();
  void OnInterstitialClosed();
};

}  // namespace rf
