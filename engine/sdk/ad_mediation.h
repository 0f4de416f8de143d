// The ad-mediation SDK: interstitials, rewarded videos and a banner, with the SDK's event
// callbacks. Events are raised on the game's main thread, from the SDK's calls or its frame.
#pragma once
#include <string>

#include "engine/sdk/signal.h"

namespace eng::sdk {

struct AdError {
  int code = 0;
  std::string description;
};

// The placement a rewarded video was shown for, with the reward the SDK reports.
struct Placement {
  std::string name = "DefaultRewardedVideo";
  std::string rewardName = "Virtual Item";
  int rewardAmount = 1;
};

enum class BannerPosition { Top, Bottom };

// A banner size by its SDK name ("BANNER" is 320x50 device points).
struct BannerSize {
  std::string name = "BANNER";
  int width = 320;  // device points
  int height = 50;
};

struct InterstitialEvents {
  Signal<> ready;
  Signal<AdError> loadFailed;
  Signal<> showSucceeded;
  Signal<AdError> showFailed;
  Signal<> clicked;
  Signal<> opened;
  Signal<> closed;
  Signal<> rewarded;  // rewarded interstitials only
};

struct RewardedVideoEvents {
  Signal<> opened;
  Signal<> closed;
  Signal<bool> availabilityChanged;
  Signal<> started;
  Signal<> ended;
  Signal<Placement> rewarded;
  Signal<AdError> showFailed;
  Signal<Placement> clicked;
};

struct BannerEvents {
  Signal<> loaded;
  Signal<AdError> loadFailed;
  Signal<> clicked;
  Signal<> screenPresented;
  Signal<> screenDismissed;
  Signal<> leftApplication;
};

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  InterstitialEvents interstitialEvents;
  RewardedVideoEvents rewardedVideoEvents;
  BannerEvents bannerEvents;

  // Start-up.
  virtual void setClientSideCallbacks(bool on) = 0;  // rewards are reported to the app itself
  virtual std::string advertiserId() = 0;
  virtual void validateIntegration() = 0;  // writes its findings to the log
  virtual std::string sdkVersion() = 0;
  virtual void init(const std::string& appKey) = 0;
  virtual void onApplicationPause(bool paused) = 0;

  // Rewarded video (loaded by the SDK on its own once initialised).
  virtual bool isRewardedVideoAvailable() = 0;
  virtual void showRewardedVideo() = 0;

  // Interstitial.
  virtual void loadInterstitial() = 0;
  virtual bool isInterstitialReady() = 0;
  virtual void showInterstitial() = 0;

  // Banner.
  virtual void loadBanner(const BannerSize& size, BannerPosition position) = 0;
  virtual void hideBanner() = 0;
  virtual void destroyBanner() = 0;
};

}  // namespace eng::sdk
