// The phone's services in use: one back-end per service, installed at start-up (the
// simulated ones on desktop and web) and reached through the functions below. Until one is
// installed, an absent back-end answers: no ads, host calls fail, no consent plugin,
// analytics dropped (each says so once in the log).
#pragma once
#include "engine/sdk/ad_mediation.h"
#include "engine/sdk/app_platform.h"
#include "engine/sdk/consent_plugin.h"
#include "engine/sdk/host_bridge.h"
#include "engine/sdk/level_analytics.h"
#include "engine/sdk/social_sdk.h"

namespace eng::sdk {

struct Services {
  AdMediation* mediation = nullptr;
  HostBridge* host = nullptr;
  ConsentPlugin* consent = nullptr;
  LevelAnalytics* levelAnalytics = nullptr;
  AppPlatform* appPlatform = nullptr;
  SocialSdk* social = nullptr;
};

// Installs the given back-ends (null fields keep the absent ones); returns what was installed.
Services install(const Services& services);
// Back to the absent back-ends for every service `services` had installed.
void uninstall(const Services& services);

AdMediation& mediation();
HostBridge& host();
ConsentPlugin& consentPlugin();
LevelAnalytics& levelAnalytics();
AppPlatform& appPlatform();
SocialSdk& social();

}  // namespace eng::sdk
