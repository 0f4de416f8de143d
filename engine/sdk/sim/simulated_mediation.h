// The simulated ad-mediation SDK. Loads take a set time and fill at a set rate; a shown
// interstitial or rewarded video is a full-screen card with a countdown and a close button,
// during which the application counts as paused (game time stands still, the countdown runs
// on real time, the UI still takes input). A rewarded video pays only when watched to its
// end. The banner is a strip at the bottom. Events come in the order the real SDK raises them.
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/random.h"
#include "engine/sdk/ad_mediation.h"
#include "engine/sdk/service_settings.h"
#include "engine/sdk/sim/real_time_queue.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace eng::sdk::sim {

class AdCard;
class BannerStrip;

class SimulatedMediation final : public AdMediation {
 public:
  static constexpr const char* kVersion = "7.3.0-sim";

  enum class Showing { None, Interstitial, RewardedVideo, BannerLanding };

  SimulatedMediation(World& world, RealTimeQueue& clock, MediationSimSettings settings, bool headless);
  ~SimulatedMediation() override;

  void setClientSideCallbacks(bool on) override;
  std::string advertiserId() override { return advertiserId_; }
  void validateIntegration() override;
  std::string sdkVersion() override { return kVersion; }
  void init(const std::string& appKey) override;
  void onApplicationPause(bool paused) override;

  bool isRewardedVideoAvailable() override { return rewarded_ == Unit::Ready; }
  void showRewardedVideo() override;

  void loadInterstitial() override;
  bool isInterstitialReady() override { return interstitial_ == Unit::Ready; }
  void showInterstitial() override;

  void loadBanner(const BannerSize& size, BannerPosition position) override;
  void hideBanner() override;
  void destroyBanner() override;

  // Runs the card's countdown; real seconds.
  void tick(float realSeconds);

  // What is on screen, for tests and the autoplay bot.
  Showing showing() const { return showing_; }
  GameObject* closeButton() const;  // of the full-screen card, nullptr when none shows
  GameObject* adBody() const;       // the tappable ad itself
  GameObject* bannerStrip() const;  // nullptr until a banner has loaded
  bool bannerVisible() const;
  const std::string& countdownText() const;
  // As a tap on the close button, on the ad, on the banner would do.
  void pressClose();
  void pressAd();
  void pressBanner();

  bool initialized() const { return initialized_; }
  int pauseNotices() const { return pauseNotices_; }
  bool sdkThinksPaused() const { return sdkPaused_; }
  MediationSimSettings& settings() { return settings_; }

 private:
  enum class Unit { None, Loading, Ready, Showing };

  bool drawFill();
  bool autoCloses() const;
  void startRewardedLoad();
  void buildCard();
  void openCard(Showing what, std::string_view title, float playSeconds);
  void finishPlay();
  void refreshCountdown();
  void closeCard();

  World& world_;
  RealTimeQueue& clock_;
  MediationSimSettings settings_;
  bool headless_;
  Random random_;
  std::string advertiserId_;
  bool initialized_ = false;
  bool clientSideCallbacks_ = false;
  bool sdkPaused_ = false;
  int pauseNotices_ = 0;

  Unit interstitial_ = Unit::None;
  Unit rewarded_ = Unit::None;
  Unit banner_ = Unit::None;
  bool bannerHidden_ = false;
  RealTimeQueue::Id bannerLoad_ = 0;

  Showing showing_ = Showing::None;
  std::unique_ptr<AdCard> card_;  // built at the first ad, hidden between ads
  std::unique_ptr<BannerStrip> strip_;
  float played_ = 0;       // real seconds the card has been up
  float playSeconds_ = 0;  // until the ad has played to its end
  float closeAt_ = -1;     // auto close at this many played seconds, once ended
  bool ended_ = false;
  int shownSecond_ = -1;
  std::string countdown_;  // scratch for the countdown line
  Placement placement_;
};

}  // namespace eng::sdk::sim
