// Every simulated back-end of the phone's services in one engine system: it owns them,
// installs them as the services in use while it lives, and runs their real-time clock.
// Add it at start-up: eng::sdk::sim::installSimulatedServices(world, {...}).
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/sdk/event_journal.h"
#include "engine/sdk/service_settings.h"
#include "engine/sdk/services.h"
#include "engine/sdk/sim/real_time_queue.h"
#include "engine/sdk/sim/simulated_app_platform.h"
#include "engine/sdk/sim/simulated_consent.h"
#include "engine/sdk/sim/simulated_host.h"
#include "engine/sdk/sim/simulated_level_analytics.h"
#include "engine/sdk/sim/simulated_mediation.h"
#include "engine/sdk/sim/simulated_social.h"

namespace eng::sdk::sim {

struct SimulatedServicesDesc {
  ServiceSettings settings;
  std::filesystem::path eventsFile;  // events.jsonl in the data folder; empty: not written
  std::string bonusReceiver;         // the scene object the host sends GetBouns to
  bool headless = false;             // full-screen ads close themselves (AutoClose::Headless)
};

class SimulatedServices final : public System {
 public:
  SimulatedServices(World& world, const SimulatedServicesDesc& desc);
  ~SimulatedServices() override;

  void lateUpdate(World& world, float dt, float unscaledDt) override;

  SimulatedMediation& mediation() { return mediation_; }
  SimulatedHost& host() { return host_; }
  SimulatedConsent& consent() { return consent_; }
  SimulatedLevelAnalytics& levelAnalytics() { return levelAnalytics_; }
  SimulatedAppPlatform& appPlatform() { return appPlatform_; }
  SimulatedSocial& social() { return social_; }
  EventJournal& journal() { return journal_; }
  RealTimeQueue& clock() { return clock_; }

 private:
  RealTimeQueue clock_;
  EventJournal journal_;
  SimulatedMediation mediation_;
  SimulatedHost host_;
  SimulatedConsent consent_;
  SimulatedLevelAnalytics levelAnalytics_;
  SimulatedAppPlatform appPlatform_;
  SimulatedSocial social_;
  Services installed_;
};

SimulatedServices& installSimulatedServices(World& world, const SimulatedServicesDesc& desc);

}  // namespace eng::sdk::sim
