// Banner requests.
#include "game/services/ad_banner_script.h"

#include <string>
#include <string_view>

#include "engine/sdk/services.h"

namespace rf {
namespace {
// Banner events come while a level runs.
void say(std::string_view line) { eng::log::infoJoined({"Banner: ", line}); }
}  // namespace

// Only logs what the SDK reports; it requests no banner, which AdsControl does from its own
// onCreate through ShowBanner. The handlers capture nothing, so they touch no member, and each is
// connected with this component's life token.
void AdBannerScript::start() {
  eng::sdk::BannerEvents& e = eng::sdk::mediation().bannerEvents;
  const auto life = lifeToken();
  e.loaded.connect([] { say("loaded"); }, life);
  e.loadFailed.connect(
      [](const eng::sdk::AdError& err) { say("load failed " + std::to_string(err.code) + " " + err.description); },
      life);
  e.clicked.connect([] { say("clicked"); }, life);
  e.screenPresented.connect([] { say("screen presented"); }, life);
  e.screenDismissed.connect([] { say("screen dismissed"); }, life);
  e.leftApplication.connect([] { say("left the application"); }, life);
}

void AdBannerScript::ShowBanner() {
  eng::sdk::mediation().loadBanner(eng::sdk::BannerSize{}, eng::sdk::BannerPosition::Bottom);
}

// Hiding and destroying go straight to the SDK; the component keeps no banner state, so nothing
// here tells whether one is showing.
void AdBannerScript::HideBanner() { eng::sdk::mediation().hideBanner(); }
void AdBannerScript::DestroyBanner() { eng::sdk::mediation().destroyBanner(); }

}  // namespace rf
