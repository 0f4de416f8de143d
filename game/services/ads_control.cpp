// The ad entry point: mediation start-up, forwarding to the adapters, the interstitial
// counter, the host calls and the store page.
#include "game/services/ads_control.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>

#include "engine/sdk/services.h"
#include "engine/sdk/settings_file.h"
#include "game/services/ad_banner_script.h"
#include "game/services/interstitial_control.h"
#include "game/services/rewarded_video_control.h"

namespace rf {

void AdsControl::onCreate() {
  if (Instance && Instance != this) {
    // A scene brought a second ad object: the first one and its counter stay.
    world().destroy(&gameObject());
    return;
  }
  Instance = this;
  world().dontDestroyOnLoad(gameObject());
  // The host's bonus arrives as a message to this object by method name.
  addMessageHandler("GetBouns", [this](const std::string& text) { GetBouns(text); });

  eng::sdk::AdMediation& sdk = eng::sdk::mediation();
  sdk.setClientSideCallbacks(true);
  // The advertising id identifies the device to ad networks: logged like the keys, never itself.
  eng::log::info("AdsControl: advertiser id " + eng::sdk::maskSecret(sdk.advertiserId()));
  sdk.validateIntegration();
  eng::log::info("AdsControl: mediation SDK " + sdk.sdkVersion());
  sdk.init(appKey);

  RequestBanner();
  CreateHostCard();
}

void AdsControl::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AdsControl::onApplicationPause(bool paused) {
  if (Instance != this) return;
  eng::log::info(paused ? "AdsControl: application paused" : "AdsControl: application resumed");
  eng::sdk::mediation().onApplicationPause(paused);
}

void AdsControl::RequestBanner() {
  if (auto* banner = gameObject().getComponent<AdBannerScript>()) banner->ShowBanner();
}

void AdsControl::CreateHostCard() {
  const int width = static_cast<int>(world().input().windowSize().x);
  const auto r = eng::sdk::host().callActivity("CreateGPCard", {width});
  if (!r.ok) eng::log::debug("AdsControl: CreateGPCard failed on the host: " + r.error);  // ignored
}

void AdsControl::WatchVideo(std::function<void()> onRewarded) {
  if (auto* video = gameObject().getComponent<RewardedVideoControl>()) video->ShowRewardedVideo(std::move(onRewarded));
}

bool AdsControl::HasVideo() {
  auto* video = gameObject().getComponent<RewardedVideoControl>();
  return video && video->HasRewardedVideo();
}

void AdsControl::ShowInterstitial() {
  if (auto* interstitial = gameObject().getComponent<InterstitialControl>()) interstitial->ShowInterstitial();
}

void AdsControl::CountInterstitialEvent() {
  replayInterstitialRecord += 1;
  if (replayInterstitialRecord > 2) {
    replayInterstitialRecord = 0;  // reset even when no interstitial is ready: that chance is lost
    eng::log::error("ShowInterstitial");
    ShowInterstitial();
  }
}

void AdsControl::GiveBonus() {
  eng::log::error("GiveBonus");
  const auto r = eng::sdk::host().callActivity("eventReward", {});
  if (!r.ok) eng::log::debug("AdsControl: eventReward failed on the host: " + r.error);  // dropped
}

std::string AdsControl::MarketUri(const std::string& package) {
  static const char* hex = "0123456789ABCDEF";
  std::string uri = "market://details?id=";
  for (unsigned char c : package) {
    if (std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri;
}

void AdsControl::openAPPinMarket(const std::string& package) {
  eng::log::info("openAPPinMarket:" + package);
  const auto r = eng::sdk::host().startActivity({eng::sdk::kActionView, MarketUri(package)});
  if (!r.ok) eng::log::debug("AdsControl: store page failed on the host: " + r.error);  // dropped
}

std::optional<float> AdsControl::ParseBonus(const std::string& text) {
  std::size_t i = 0, n = text.size();
  auto blank = [&](std::size_t k) { return k < n && std::isspace(static_cast<unsigned char>(text[k])); };
  auto digit = [&](std::size_t k) { return k < n && std::isdigit(static_cast<unsigned char>(text[k])); };
  while (blank(i)) ++i;
  const std::size_t begin = i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (digit(i)) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (digit(i)) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (!digit(i)) return std::nullopt;
    while (digit(i)) ++i;
  }
  const std::size_t end = i;
  while (blank(i)) ++i;
  if (i != n) return std::nullopt;
  // The game never leaves the C locale, so strtod reads '.' as the decimal point (floating
  // from_chars is missing from the browser build's standard library). Copied to the stack:
  // the text has no terminator of its own there.
  const std::size_t length = end - begin;
  char digitsOnly[64];
  double value = 0;
  bool read = false;
  if (length < sizeof digitsOnly) {
    std::memcpy(digitsOnly, text.data() + begin, length);
    digitsOnly[length] = '\0';
    char* stop = nullptr;
    errno = 0;
    value = std::strtod(digitsOnly, &stop);
    read = errno == 0 && stop == digitsOnly + length;
  }
  if (!read) {
    // Out of range: the stream reading decides, as it always has.
    std::istringstream in(text.substr(begin, end - begin));
    in.imbue(std::locale::classic());
    value = 0;
    in >> value;
    if (in.fail()) return std::nullopt;
  }
  if (!std::isfinite(value) || std::fabs(value) > 3.4e38) return std::nullopt;
  return static_cast<float>(value);
}

void AdsControl::ResetForTests() {
  Instance = nullptr;
  appPkg.clear();
  appKey.clear();
}

}  // namespace rf
