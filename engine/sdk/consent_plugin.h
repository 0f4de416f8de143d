// The consent plugin of the ad network ("com.admob.eu.consent.AdMobEUConsent"): an object
// that starts the location and consent check, and two static fields that report its answer.
#pragma once
#include <memory>
#include <string>

#include "engine/sdk/bridge.h"

namespace eng::sdk {

inline constexpr const char* kConsentPluginClass = "com.admob.eu.consent.AdMobEUConsent";

// One constructed plugin object.
class ConsentPluginObject {
 public:
  virtual ~ConsentPluginObject() = default;
  // Starts the check for the ad network's publisher identifier; the answer comes later
  // through the static fields.
  virtual CallResult checkConsentStatus(const std::string& publisherId) = 0;
};

// The plugin class: its constructor and its static fields.
class ConsentPlugin {
 public:
  virtual ~ConsentPlugin() = default;
  // Constructs a plugin object (no arguments); nullptr and *error set when the bridge fails.
  virtual std::shared_ptr<ConsentPluginObject> construct(std::string* error) = 0;
  // Static "bConsentUpdated": the check has finished.
  virtual Read<bool> bConsentUpdated() = 0;
  // Static "isLocationInEea": the device is in the European Economic Area.
  virtual Read<bool> isLocationInEea() = 0;
};

}  // namespace eng::sdk
