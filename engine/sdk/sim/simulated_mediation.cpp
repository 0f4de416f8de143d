// The simulated ad-mediation SDK: loads, fills, the full-screen card and the banner strip.
#include "engine/sdk/sim/simulated_mediation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/sdk/settings_file.h"
#include "engine/sdk/sim/ad_views.h"

namespace eng::sdk::sim {
namespace {

// Each made on first use and kept: a failure reported while a level runs allocates nothing, and
// a static's constructor that throws would do so before main.
const AdError& NotInitialised() {
  static const AdError e{508, "Init failed: call init with a valid application key first"};
  return e;
}
const AdError& NoFill() {
  static const AdError e{509, "No ads to show"};
  return e;
}
const AdError& Busy() {
  static const AdError e{520, "Another ad is showing"};
  return e;
}
const AdError& BannerNoFill() {
  static const AdError e{606, "No fill for banner"};
  return e;
}

}  // namespace

SimulatedMediation::SimulatedMediation(World& world, RealTimeQueue& clock, MediationSimSettings settings, bool headless)
    : world_(world), clock_(clock), settings_(settings), headless_(headless), random_(settings.seed) {
  char id[40];
  // The result has 36 characters, 8-4-4-4-12 with the dashes, so it fits in id with its
  // terminator. The masks keep each group to its width.
  std::snprintf(id, sizeof id, "%08x-%04x-4%03x-8%03x-%08x%04x", random_.next(), random_.next() & 0xffff,
                random_.next() & 0xfff, random_.next() & 0xfff, random_.next(), random_.next() & 0xffff);
  advertiserId_ = id;
}

// Defaulted here, where ad_views.h makes AdCard and BannerStrip complete, as deleting them through
// unique_ptr requires.
SimulatedMediation::~SimulatedMediation() = default;

void SimulatedMediation::setClientSideCallbacks(bool on) {
  clientSideCallbacks_ = on;
  log::info(std::string("mediation: client-side callbacks ") + (on ? "on" : "off"));
}

void SimulatedMediation::validateIntegration() {
  log::info(std::string("mediation: integration check: simulated network adapter ") + kVersion + " - VERIFIED");
  log::info(std::string("mediation: integration check: ") +
            (clientSideCallbacks_ ? "rewards reported to the app" : "rewards reported to the server only"));
}

void SimulatedMediation::init(const std::string& appKey) {
  if (initialized_) {
    log::info("mediation: init called again; ignored");
    return;
  }
  // A refused key leaves initialized_ false, so init can be called again with a good one.
  if (!isHexKey(appKey, 8)) {
    log::warn("mediation: init failed: the application key must be 8 hexadecimal digits; it has " +
              std::to_string(appKey.size()) + " characters");
    return;
  }
  initialized_ = true;
  log::info("mediation: initialised, appKey " + maskSecret(appKey));
  buildCard();          // now, so the first ad shown in a level builds nothing
  startRewardedLoad();  // rewarded videos load on their own once the SDK runs
}

void SimulatedMediation::onApplicationPause(bool paused) {
  sdkPaused_ = paused;
  ++pauseNotices_;
  log::info(paused ? "mediation: application paused" : "mediation: application resumed");
}

// Rates of 1 and above or 0 and below are settled without using up a random number. At 0.7 a load
// fills when the draw is below 0.7.
bool SimulatedMediation::drawFill() {
  if (settings_.fillRate >= 1) return true;
  if (settings_.fillRate <= 0) return false;
  return random_.value() < settings_.fillRate;
}

// Headless mode closes ads by itself only when there is nobody to press the button; Always does so
// in either case.
bool SimulatedMediation::autoCloses() const {
  return settings_.autoClose == AutoClose::Always || (settings_.autoClose == AutoClose::Headless && headless_);
}

// Repeats itself after each miss, one loadSeconds apart, until a load fills; with a fill rate of 0
// it goes on for as long as the queue is advanced.
void SimulatedMediation::startRewardedLoad() {
  rewarded_ = Unit::Loading;
  clock_.after(settings_.loadSeconds, [this] {
    if (rewarded_ != Unit::Loading) return;
    if (drawFill()) {
      // Set before the event, so a listener can show the video straight away.
      rewarded_ = Unit::Ready;
      rewardedVideoEvents.availabilityChanged.emit(true);
      return;
    }
    log::info("mediation: rewarded video: no fill; trying again");
    startRewardedLoad();
  });
}

void SimulatedMediation::showRewardedVideo() {
  // The checks run from the most basic cause to the most specific, and a refused show changes no
  // state.
  if (!initialized_) return rewardedVideoEvents.showFailed.emit(NotInitialised());
  if (showing_ != Showing::None) return rewardedVideoEvents.showFailed.emit(Busy());
  if (rewarded_ != Unit::Ready) return rewardedVideoEvents.showFailed.emit(NoFill());
  // Together with showing_, set in openCard, this is in place before any event goes out, so a
  // listener that asks for another ad gets the Busy error.
  rewarded_ = Unit::Showing;
  openCard(Showing::RewardedVideo, "Rewarded video", settings_.rewardedSeconds);
  rewardedVideoEvents.opened.emit();
  rewardedVideoEvents.availabilityChanged.emit(false);
  rewardedVideoEvents.started.emit();
}

void SimulatedMediation::loadInterstitial() {
  if (!initialized_) return interstitialEvents.loadFailed.emit(NotInitialised());
  // One interstitial at a time: the unit goes from None to Loading, Ready and Showing, and back to
  // None on a miss or on closing.
  if (interstitial_ != Unit::None) {
    log::info("mediation: interstitial already loading, ready or showing; load ignored");
    return;
  }
  interstitial_ = Unit::Loading;
  clock_.after(settings_.loadSeconds, [this] {
    if (interstitial_ != Unit::Loading) return;
    if (drawFill()) {
      interstitial_ = Unit::Ready;
      interstitialEvents.ready.emit();
    } else {
      // Reset before the event, so a listener may call loadInterstitial again from inside
      // loadFailed. Unlike the rewarded video, a miss is not retried here.
      interstitial_ = Unit::None;
      interstitialEvents.loadFailed.emit(NoFill());
    }
  });
}

void SimulatedMediation::showInterstitial() {
  if (showing_ != Showing::None) return interstitialEvents.showFailed.emit(Busy());
  // Also covers a show before init, since the unit cannot be Ready without a load.
  if (interstitial_ != Unit::Ready) return interstitialEvents.showFailed.emit(NoFill());
  interstitial_ = Unit::Showing;
  openCard(Showing::Interstitial, "Interstitial ad", settings_.interstitialSeconds);
  interstitialEvents.opened.emit();
  interstitialEvents.showSucceeded.emit();
}

void SimulatedMediation::loadBanner(const BannerSize& size, BannerPosition position) {
  if (!initialized_) return bannerEvents.loadFailed.emit(NotInitialised());
  // A new request replaces the old one: the pending load is cancelled and the current strip
  // removed, so only the latest size and position can appear.
  clock_.cancel(bannerLoad_);
  strip_.reset();
  banner_ = Unit::Loading;
  bannerHidden_ = false;
  bannerLoad_ = clock_.after(settings_.loadSeconds, [this, size, position] {
    if (banner_ != Unit::Loading) return;
    if (!drawFill()) {
      banner_ = Unit::None;
      bannerEvents.loadFailed.emit(BannerNoFill());
      return;
    }
    banner_ = Unit::Ready;
    strip_ = std::make_unique<BannerStrip>(world_, size.width, size.height, position == BannerPosition::Top,
                                           [this] { pressBanner(); });
    // hideBanner may have been called during the load; the strip then starts hidden, though loaded
    // is still emitted.
    strip_->setVisible(!bannerHidden_);
    bannerEvents.loaded.emit();
  });
}

void SimulatedMediation::hideBanner() {
  // Remembered even when there is no strip yet, for the load that may still be running.
  bannerHidden_ = true;
  if (strip_) strip_->setVisible(false);
}

void SimulatedMediation::destroyBanner() {
  // Without this the pending load would stay queued after the banner is gone.
  clock_.cancel(bannerLoad_);
  strip_.reset();
  banner_ = Unit::None;
}

void SimulatedMediation::openCard(Showing what, std::string_view title, float playSeconds) {
  showing_ = what;
  played_ = 0;
  playSeconds_ = playSeconds;
  // A negative value means no automatic close is planned; finishPlay sets the time if there is to
  // be one.
  closeAt_ = -1;
  ended_ = false;
  // Matches no real second, so the refresh at the end always writes the first line.
  shownSecond_ = -1;
  // The card normally exists since init; it is built again here only if its objects were
  // destroyed.
  buildCard();
  card_->show(title);
  world_.holdPause(PauseHolder::Ad, true);           // the ad has the screen: the game's time stands still
  if (what == Showing::BannerLanding) finishPlay();  // a landing page has nothing to play
  refreshCountdown();
}

void SimulatedMediation::buildCard() {
  // A card whose root is gone cannot be shown any more, so it is replaced along with its
  // callbacks.
  if (!card_ || !card_->intact())
    card_ = std::make_unique<AdCard>(
        world_, [this] { pressClose(); }, [this] { pressAd(); });
}

void SimulatedMediation::tick(float realSeconds) {
  // Works on real seconds because the ad holds the game's pause while it is open.
  if (showing_ == Showing::None || realSeconds <= 0) return;
  played_ += realSeconds;
  // A negative setting turns this off. As ended_ is still false, the ad closes without a reward.
  if (!ended_ && settings_.closeEarlySeconds >= 0 && played_ >= settings_.closeEarlySeconds) {
    pressClose();  // the viewer gives up before the end
    return;
  }
  // Finishing and closing can happen in one tick when the close delay is 0, which is why the close
  // check comes after this line.
  if (!ended_ && played_ >= playSeconds_) finishPlay();
  if (ended_ && closeAt_ >= 0 && played_ >= closeAt_) {
    closeCard();
    return;
  }
  refreshCountdown();
}

void SimulatedMediation::refreshCountdown() {
  if (!card_ || showing_ == Showing::None) return;
  if (ended_) {
    // 0 marks the closing line as written. The countdown below never goes under 1, so the two
    // cannot be confused.
    if (shownSecond_ != 0) {
      shownSecond_ = 0;
      card_->setCountdown(showing_ == Showing::RewardedVideo  ? "Reward earned - close the ad"
                          : showing_ == Showing::Interstitial ? "Close the ad"
                                                              : "Tap to visit the advertiser");
    }
    return;
  }
  // Rebuilt once a second, not every frame.
  const int left = std::max(1, static_cast<int>(std::ceil(playSeconds_ - played_)));
  // Rounded up: with a 5-second ad, 1.2 seconds played leave 3.8 and show 4. The lower limit of 1
  // keeps "0 s" off the card.
  if (left == shownSecond_) return;
  shownSecond_ = left;
  char number[16];
  std::snprintf(number, sizeof number, "%d", left);
  countdown_.assign(showing_ == Showing::RewardedVideo ? "Reward in " : "Ad ends in ").append(number).append(" s");
  card_->setCountdown(countdown_);
}

// The reward is given at the end of play, not on closing, so a viewer who closes later has already
// earned it.
void SimulatedMediation::finishPlay() {
  ended_ = true;
  if (showing_ == Showing::RewardedVideo) {
    rewardedVideoEvents.ended.emit();
    if (clientSideCallbacks_)
      rewardedVideoEvents.rewarded.emit(placement_);
    else
      log::info("mediation: reward reported to the server only (client-side callbacks are off)");
  }
  // Counted on the same scale as played_: if play finishes at 15.2 and the delay is 1, the card
  // closes at the first tick that reaches 16.2.
  if (autoCloses()) closeAt_ = played_ + settings_.autoCloseDelaySeconds;
}

void SimulatedMediation::closeCard() {
  // Both values are copied because showing_ is cleared before the listeners run, and a listener
  // that opens another ad would overwrite them.
  const Showing what = showing_;
  const bool ended = ended_;
  showing_ = Showing::None;
  if (card_) card_->hide();
  // Released before the closing events, so listeners run with the ad's hold on the game's time
  // already lifted.
  world_.holdPause(PauseHolder::Ad, false);
  switch (what) {
    case Showing::Interstitial:
      interstitial_ = Unit::None;
      // An interstitial pays only if the setting allows it and play reached the end; the reward
      // comes before closed.
      if (settings_.rewardedInterstitial && ended) interstitialEvents.rewarded.emit();
      interstitialEvents.closed.emit();
      break;
    case Showing::RewardedVideo:
      rewarded_ = Unit::None;
      rewardedVideoEvents.closed.emit();
      // The next video starts loading only after the closed listeners have run, so one shown from
      // inside them is refused with NoFill.
      startRewardedLoad();
      break;
    case Showing::BannerLanding:
      bannerEvents.screenDismissed.emit();
      break;
    case Showing::None:
      break;
  }
}

void SimulatedMediation::pressClose() {
  // A press that arrives when no ad is showing does nothing, so closed is not emitted twice for
  // one ad.
  if (showing_ != Showing::None) closeCard();
}

void SimulatedMediation::pressAd() {
  switch (showing_) {
    case Showing::Interstitial:
      interstitialEvents.clicked.emit();
      break;
    case Showing::RewardedVideo:
      rewardedVideoEvents.clicked.emit(placement_);
      break;
    case Showing::BannerLanding:
      log::info("mediation: the advertiser's site would open now");
      bannerEvents.leftApplication.emit();
      // A tap on the landing page also ends it, so screenDismissed follows leftApplication.
      closeCard();
      break;
    case Showing::None:
      break;
  }
}

void SimulatedMediation::pressBanner() {
  // A hidden or unloaded banner takes no press, and a press during another ad must not replace the
  // card that is open.
  if (banner_ != Unit::Ready || bannerHidden_ || showing_ != Showing::None) return;
  bannerEvents.clicked.emit();
  // With 0 seconds of play the card is already ended when openCard returns, so it shows its
  // closing line from the start.
  openCard(Showing::BannerLanding, "Advertiser page", 0);
  bannerEvents.screenPresented.emit();
}

GameObject* SimulatedMediation::closeButton() const {
  // The card stays built between ads, so its parts are given out only while an ad is showing.
  return card_ && showing_ != Showing::None ? card_->closeButton() : nullptr;
}
GameObject* SimulatedMediation::adBody() const { return card_ && showing_ != Showing::None ? card_->body() : nullptr; }
GameObject* SimulatedMediation::bannerStrip() const { return strip_ ? strip_->strip() : nullptr; }
bool SimulatedMediation::bannerVisible() const { return strip_ && strip_->visible(); }

const std::string& SimulatedMediation::countdownText() const {
  // Static, because the function returns a reference that must stay valid when there is no ad to
  // read from.
  static const std::string none;
  return card_ && showing_ != Showing::None ? card_->countdown() : none;
}

}  // namespace eng::sdk::sim
