// The entry point of the ads the player sees, on the persistent ad object beside its three
// adapters (RewardedVideoControl, InterstitialControl, AdBannerScript): rewarded videos with
// a continuation, the interstitial counter, the host's bonus turned into flying coins, and
// the store page.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/core.h"

namespace rf {

class AdsControl : public eng::Component {
 public:
  // The ad object's name; the host addresses GetBouns to it.
  static constexpr const char* kObjectName = "AdsObject";

  static inline AdsControl* Instance = nullptr;
  static inline std::string appPkg;  // the game's store identifier (a setting)
  static inline std::string appKey;  // the mediation application key (a setting, 8 hex digits)

  // Interstitial frequency: -1 at creation; see CountInterstitialEvent.
  int replayInterstitialRecord = -1;

  void onCreate() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;

  // Shows a rewarded video; `onRewarded` runs once if the video pays its reward.
  void WatchVideo(std::function<void()> onRewarded);
  bool HasVideo();
  void ShowInterstitial();
  // Asks the host for a bonus offer; the bonus may come back later through GetBouns.
  void GiveBonus();
  // The host's bonus: `text` is an amount with a decimal point. Shows "+amount" on the HUD and
  // flies 15..24 coins to the bonus target, i x 0.07 s of game time apart; each coin that
  // arrives adds one coin. A text that is not a finite number does nothing.
  void GetBouns(const std::string& text);
  // Opens the store page of `package` (market://details?id=package) through the host.
  void openAPPinMarket(const std::string& package);

  // One counted event (a won level that loads the next normal level, a replay, a restart):
  // the counter steps; above 2 it goes back to 0 and an interstitial is shown.
  void CountInterstitialEvent();

  // The amount in a bonus text: a decimal number with a point (optional sign and exponent,
  // blanks around it allowed); nullopt for anything else and for values that are not finite.
  static std::optional<float> ParseBonus(const std::string& text);
  // The store address for a package: market://details?id=<package, percent-encoded>.
  static std::string MarketUri(const std::string& package);
  static void ResetForTests();

 private:
  // One coin from the pool "Coins" flies from in front of the tower to the bonus target.
  void FlyBonusCoin();
  void RequestBanner();
  void CreateHostCard();
};

}  // namespace rf
