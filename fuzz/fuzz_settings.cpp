// The data folder's settings.json, the player's own overrides of the shipped settings: every
// value is read with its range and a bad one falls back, whatever the file holds.
#include <cmath>

#include "engine/sdk/service_settings.h"
#include "engine/sdk/settings_file.h"
#include "fuzz/fuzz_support.h"

namespace {
nlohmann::json g_shipped;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  // The shipped file's shape, so overrides merge over real keys.
  g_shipped = nlohmann::json::parse(R"({
    "AdsControl": {"appKey": "1f2e3d4c", "appPkg": "com.ringfall.game"},
    "EventRecord": {"appKey": "0a1b2c3d4e5f60718293a4b5", "uniqueUserId": "desktop"},
    "AdConfig": {"publisherId": "pub-0000000000000000", "privacyPolicyUrl": "https://ringfall.example/privacy"},
    "simulated": {
      "mediation": {"fillRate": 1.0, "loadSeconds": 1.0, "interstitialSeconds": 5, "rewardedSeconds": 15,
                    "autoClose": "headless", "autoCloseDelaySeconds": 0.5, "closeEarlySeconds": -1,
                    "rewardedInterstitial": false, "seed": 1},
      "host": {"bonusAmount": 2.46, "bonusDelaySeconds": 1.5},
      "consent": {"region": "outside", "answerSeconds": 2},
      "appPlatform": {"dependencyStatus": 0, "checkSeconds": 0.3},
      "social": {"initSeconds": 0.5}}})");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto overrides = eng::resources::parseJson(fuzz::Text(data, size), "settings.json", &error);
  auto doc = eng::sdk::SettingsDocument::fromJson(g_shipped, "shipped", overrides ? *overrides : nullptr);
  const auto loaded = eng::sdk::readServiceSettings(doc);
  for (const auto& p : loaded.problems)
    if (p.shipped) __builtin_trap();  // the player's file never spoils the shipped values
  const auto& s = loaded.settings;
  if (!(s.mediation.fillRate >= 0 && s.mediation.fillRate <= 1) || !std::isfinite(s.host.bonusAmount) ||
      s.host.bonusAmount < 0 || s.host.bonusAmount > 1e6 || !(s.consent.answerSeconds >= 0))
    __builtin_trap();
  for (const auto& line : eng::sdk::describeForLog(s))
    if (line.find("1f2e3d4c") != std::string::npos) __builtin_trap();  // keys are never written out
  return 0;
}
