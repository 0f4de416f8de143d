// The settings of the phone's services: keys and identifiers, and how the simulated back-ends
// behave (fill rate, timings, the host's bonus, the consent answer). Shipped defaults live in
// assets/settings.json; the data folder's settings.json overrides them key by key.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/sdk/settings_file.h"

namespace eng::sdk {

// When a full-screen ad closes itself after it has played to its end.
enum class AutoClose { Headless, Always, Never };

struct MediationSimSettings {
  double fillRate = 1.0;             // chance that a load finds an ad, 0..1
  float loadSeconds = 1.0f;          // real seconds a load takes
  float interstitialSeconds = 5.0f;  // real seconds an interstitial plays before it can end
  float rewardedSeconds = 15.0f;     // real seconds a rewarded video plays to earn its reward
  AutoClose autoClose = AutoClose::Headless;
  float autoCloseDelaySeconds = 0.5f;  // after the end, before it closes itself
  float closeEarlySeconds = -1.0f;     // >= 0: the viewer closes every full-screen ad this early
  bool rewardedInterstitial = false;   // interstitials also raise their rewarded event
  std::uint64_t seed = 1;              // the fill draws
};

struct HostSimSettings {
  double bonusAmount = 2.46;       // the amount a bonus offer delivers
  float bonusDelaySeconds = 1.5f;  // real seconds from "eventReward" to the bonus message
};

enum class ConsentRegion { Outside, Inside, Never };

struct ConsentSimSettings {
  ConsentRegion region = ConsentRegion::Outside;  // Never: the check never finishes
  float answerSeconds = 2.0f;                     // real seconds the check takes
};

struct AnalyticsSimSettings {
  int dependencyStatus = 0;        // what the app platform's dependency check reports
  float dependencySeconds = 0.3f;  // real seconds the check takes
  float socialInitSeconds = 0.5f;  // real seconds until the social SDK is ready
};

struct ServiceSettings {
  std::string mediationAppKey;   // "AdsControl.appKey": 8 hexadecimal digits
  std::string appPkg;            // "AdsControl.appPkg": the game's store identifier
  std::string analyticsAppKey;   // "EventRecord.appKey": 24 hexadecimal digits
  std::string uniqueUserId;      // "EventRecord.uniqueUserId": the analytics channel
  std::string publisherId;       // "AdConfig.publisherId": the ad network's publisher id
  std::string privacyPolicyUrl;  // "AdConfig.privacyPolicyUrl": an http(s) address

  MediationSimSettings mediation;
  HostSimSettings host;
  ConsentSimSettings consent;
  AnalyticsSimSettings analytics;
};

struct LoadedServiceSettings {
  ServiceSettings settings;
  std::vector<SettingsProblem> problems;  // each names the file and the field at fault
};

// Reads every field from `doc`; bad values are reported and replaced as SettingsDocument does.
LoadedServiceSettings readServiceSettings(SettingsDocument& doc);
// `shipped` is assets/settings.json; `overrides` the data folder's settings.json (may be absent).
LoadedServiceSettings loadServiceSettings(const std::filesystem::path& shipped, const std::filesystem::path& overrides);

// One log line per setting that matters, secrets masked.
std::vector<std::string> describeForLog(const ServiceSettings& s);

}  // namespace eng::sdk
