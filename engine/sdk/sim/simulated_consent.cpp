// The simulated consent plugin.
#include "engine/sdk/sim/simulated_consent.h"

#include "engine/core/log.h"

namespace eng::sdk::sim {

// Hands out plugin objects that forward to one SimulatedConsent, so they share its answer fields
// and check count and must not outlive it. A check queues its answer on the real-time queue;
// callers find it by reading the fields, as nothing calls them back.
class SimulatedConsent::Object final : public ConsentPluginObject {
 public:
  explicit Object(SimulatedConsent& owner) : owner_(owner) {}
  CallResult checkConsentStatus(const std::string& publisherId) override {
    owner_.check(publisherId);
    return CallResult::success();
  }

 private:
  SimulatedConsent& owner_;
};

std::shared_ptr<ConsentPluginObject> SimulatedConsent::construct(std::string* error) {
  if (!available_) {
    if (error) *error = std::string("java.lang.ClassNotFoundException: ") + kConsentPluginClass;
    log::info("consent: plugin class not found");
    return nullptr;
  }
  return std::make_shared<Object>(*this);
}

void SimulatedConsent::check(const std::string& publisherId) {
  ++checks_;
  publisherId_ = publisherId;
  // Indexed by the enum's numeric value, so the order here must match ConsentRegion.
  const char* region[] = {"outside the EEA", "inside the EEA", "no answer"};
  log::info(std::string("consent: checkConsentStatus (answer: ") + region[static_cast<int>(settings_.region)] + ")");
  // Nothing is queued, so the answer fields keep the values they had.
  if (settings_.region == ConsentRegion::Never) return;
  const bool inside = settings_.region == ConsentRegion::Inside;
  // The region is captured now; a later settings change affects only later checks.
  clock_.after(settings_.answerSeconds, [this, inside] {
    inEea_ = inside;
    updated_ = true;
    log::info(std::string("consent: check finished, isLocationInEea ") + (inside ? "true" : "false"));
  });
}

}  // namespace eng::sdk::sim
