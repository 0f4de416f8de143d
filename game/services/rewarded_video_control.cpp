// Rewarded videos and their continuation.
#include "game/services/rewarded_video_control.h"

#include <charconv>
#include <string>
#include <string_view>

#include "engine/sdk/services.h"

namespace rf {
namespace {
// A video opens, plays and pays while a level runs.
void say(std::string_view line, std::string_view more = {}, std::string_view rest = {}) {
  // The pieces are passed separately so that no joined string has to be built here; unused ones
  // are empty.
  eng::log::infoJoined({"RewardedVideo: ", line, more, rest});
}
}  // namespace

void RewardedVideoControl::start() {
  eng::sdk::RewardedVideoEvents& e = eng::sdk::mediation().rewardedVideoEvents;
  // Ties the handlers to this component, which matters for the rewarded handler because it
  // captures this.
  const auto life = lifeToken();
  e.opened.connect([] { say("opened"); }, life);
  e.closed.connect([] { say("closed"); }, life);
  e.availabilityChanged.connect([](bool available) { say("available ", available ? "yes" : "no"); }, life);
  e.started.connect([] { say("started"); }, life);
  e.ended.connect([] { say("ended"); }, life);
  e.rewarded.connect([this](const eng::sdk::Placement& p) { OnVideoRewarded(p); }, life);
  e.showFailed.connect(
      [](const eng::sdk::AdError& err) { say("show failed " + std::to_string(err.code) + " " + err.description); },
      life);
  e.clicked.connect([](const eng::sdk::Placement& p) { say("clicked ", p.name); }, life);
}

void RewardedVideoControl::ShowRewardedVideo(std::function<void()> onRewarded) {
  RewardedCompleteAction = nullptr;  // a continuation still pending from an earlier request is dropped
  eng::sdk::AdMediation& sdk = eng::sdk::mediation();
  if (!sdk.isRewardedVideoAvailable()) {
    say("no video available");
    // The new continuation is discarded as well, so a later reward cannot run it.
    return;
  }
  // Stored before the show call, so that even a reward arriving during that call finds it.
  RewardedCompleteAction = std::move(onRewarded);
  sdk.showRewardedVideo();
}

bool RewardedVideoControl::HasRewardedVideo() { return eng::sdk::mediation().isRewardedVideoAvailable(); }

void RewardedVideoControl::OnVideoRewarded(const eng::sdk::Placement& placement) {
  char amount[24];
  // One byte of the array is kept back for the space that follows the number. An amount of 10
  // becomes "10 ", three characters, followed by the reward's name.
  const auto written = std::to_chars(amount, amount + sizeof amount - 1, placement.rewardAmount);
  *written.ptr = ' ';
  say("rewarded ", {amount, static_cast<std::size_t>(written.ptr - amount) + 1}, placement.rewardName);
  // A reward with no pending request is logged and runs nothing.
  if (!RewardedCompleteAction) return;
  // Cleared before it runs: the continuation may ask for the next video.
  std::function<void()> action = std::move(RewardedCompleteAction);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly; otherwise a
  // second reward might run something again.
  RewardedCompleteAction = nullptr;
  action();
}

}  // namespace rf
