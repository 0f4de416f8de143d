// The banner through the mediation SDK: the standard "BANNER" size at the bottom of the screen.
#pragma once
#include "engine/core/core.h"

namespace rf {

class AdBannerScript : public eng::Component {
 public:
  void start() override;  // registers the SDK's six banner handlers

  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
};

}  // namespace rf
