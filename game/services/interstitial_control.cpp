// Interstitial loading and showing.
#include "game/services/interstitial_control.h"

#include <string>
#include <string_view>

#include "engine/sdk/services.h"

namespace rf {
namespace {
// Ads close while a level runs.
void say(std::string_view line) { eng::log::infoJoined({"Interstitial: ", line}); }
// Code 5 with the description "no fill" gives "5 no fill".
std::string describe(const eng::sdk::AdError& e) { return std::to_string(e.code) + " " + e.description; }
}  // namespace

void InterstitialControl::start() {
  eng::sdk::InterstitialEvents& e = eng::sdk::mediation().interstitialEvents;
  // Passed with each connection to tie the handlers to this component; the closed handler captures
  // this and must not outlive it.
  const auto life = lifeToken();
  e.ready.connect([] { say("ready"); }, life);
  e.loadFailed.connect([](const eng::sdk::AdError& err) { say("load failed " + describe(err)); }, life);
  e.showSucceeded.connect([] { say("show succeeded"); }, life);
  e.showFailed.connect([](const eng::sdk::AdError& err) { say("show failed " + describe(err)); }, life);
  e.clicked.connect([] { say("clicked"); }, life);
  e.opened.connect([] { say("opened"); }, life);
  e.closed.connect([this] { OnInterstitialClosed(); }, life);
  e.rewarded.connect([] { say("rewarded"); }, life);
  // Loading comes last so that the handlers are already connected when the load reports ready or
  // failed.
  LoadInterstitial();
}

void InterstitialControl::LoadInterstitial() { eng::sdk::mediation().loadInterstitial(); }

// A request with nothing ready is logged and dropped, not queued for the next load.
void InterstitialControl::ShowInterstitial() {
  eng::sdk::AdMediation& sdk = eng::sdk::mediation();
  if (!sdk.isInterstitialReady()) {
    say("none ready");
    return;
  }
  sdk.showInterstitial();
}

// Loading again here prepares an ad for the next request, since ShowInterstitial itself loads
// nothing.
void InterstitialControl::OnInterstitialClosed() {
  say("closed");
  LoadInterstitial();
}

}  // namespace rf
