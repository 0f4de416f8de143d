// The simulated social SDK: ready after a short real delay (its init-complete callback runs
// then); it never covers the game unless a test says so.
#pragma once
#include "engine/sdk/event_journal.h"
#include "engine/sdk/service_settings.h"
#include "engine/sdk/sim/real_time_queue.h"
#include "engine/sdk/social_sdk.h"

namespace eng::sdk::sim {

class SimulatedSocial final : public SocialSdk {
 public:
  static constexpr const char* kName = "social";

  SimulatedSocial(RealTimeQueue& clock, EventJournal& journal, AnalyticsSimSettings settings)
      : clock_(clock), journal_(journal), settings_(settings) {}

  void init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) override;
  bool isInitialized() const override { return initialized_; }
  // Tests: the SDK's own screen comes up (true) or goes (false).
  void coverGame(bool covered);

 private:
  RealTimeQueue& clock_;
  EventJournal& journal_;
  AnalyticsSimSettings settings_;
  bool initialized_ = false;
  std::function<void(bool)> onHide_;
};

}  // namespace eng::sdk::sim
