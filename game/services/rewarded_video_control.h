// Rewarded videos through the mediation SDK: a request keeps one continuation, run once when
// the video that is showing pays its reward; a later request drops an earlier one.
#pragma once
#include <functional>

#include "engine/core/core.h"
#include "engine/sdk/ad_mediation.h"

namespace rf {

class RewardedVideoControl : public eng::Component {
 public:
  std::function<void()> RewardedCompleteAction;  // none when no video was requested

  void start() override;  // registers the SDK's eight rewarded-video handlers

  void ShowRewardedVideo(std::function<void()> onRewarded);
  bool HasRewardedVideo();

  void OnVideoRewarded(const eng::sdk::Placement& placement);
};

}  // namespace rf
