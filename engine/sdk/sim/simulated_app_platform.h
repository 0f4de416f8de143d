// The simulated app platform: its dependency check finishes after a short real delay with the
// configured status, and is written to events.jsonl.
#pragma once
#include "engine/sdk/app_platform.h"
#include "engine/sdk/event_journal.h"
#include "engine/sdk/service_settings.h"
#include "engine/sdk/sim/real_time_queue.h"

namespace eng::sdk::sim {

class SimulatedAppPlatform final : public AppPlatform {
 public:
  static constexpr const char* kName = "app_platform";

  SimulatedAppPlatform(RealTimeQueue& clock, EventJournal& journal, AnalyticsSimSettings settings)
      : clock_(clock), journal_(journal), settings_(settings) {}

  void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  AnalyticsSimSettings& settings() { return settings_; }

 private:
  RealTimeQueue& clock_;
  EventJournal& journal_;
  AnalyticsSimSettings settings_;
};

}  // namespace eng::sdk::sim
