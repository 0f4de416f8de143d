// The simulated consent plugin: "checkConsentStatus" is logged and, after a delay, sets the
// static answer fields to the configured region (or never, to try a plugin that hangs).
#pragma once
#include <string>

#include "engine/sdk/consent_plugin.h"
#include "engine/sdk/service_settings.h"
#include "engine/sdk/sim/real_time_queue.h"

namespace eng::sdk::sim {

class SimulatedConsent final : public ConsentPlugin {
 public:
  SimulatedConsent(RealTimeQueue& clock, ConsentSimSettings settings) : clock_(clock), settings_(settings) {}

  std::shared_ptr<ConsentPluginObject> construct(std::string* error) override;
  Read<bool> bConsentUpdated() override { return Read<bool>::of(updated_); }
  Read<bool> isLocationInEea() override { return Read<bool>::of(inEea_); }

  // Tests: the class cannot be found (the plugin missing from the build).
  void setAvailable(bool available) { available_ = available; }
  ConsentSimSettings& settings() { return settings_; }
  int checksStarted() const { return checks_; }
  const std::string& lastPublisherId() const { return publisherId_; }

 private:
  class Object;
  void check(const std::string& publisherId);

  RealTimeQueue& clock_;
  ConsentSimSettings settings_;
  bool available_ = true;
  bool updated_ = false;
  bool inEea_ = false;
  int checks_ = 0;
  std::string publisherId_;
};

}  // namespace eng::sdk::sim
