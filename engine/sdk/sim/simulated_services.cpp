// The simulated services' system.
#include "engine/sdk/sim/simulated_services.h"

namespace eng::sdk::sim {

// Builds the back-ends around one shared clock and journal. The class declares those two first, so
// they exist before anything receives them and outlive it at destruction. The back-ends are then
// installed as the services in use, and each late update drives the clock and the ad countdown.
SimulatedServices::SimulatedServices(World& world, const SimulatedServicesDesc& desc)
    : journal_(desc.eventsFile),
      mediation_(world, clock_, desc.settings.mediation, desc.headless),
      host_(world, clock_, desc.settings.host, desc.bonusReceiver),
      consent_(clock_, desc.settings.consent),
      levelAnalytics_(journal_),
      appPlatform_(clock_, journal_, desc.settings.analytics),
      social_(clock_, journal_, desc.settings.analytics) {
  installed_ = {.mediation = &mediation_,
                .host = &host_,
                .consent = &consent_,
                .levelAnalytics = &levelAnalytics_,
                .appPlatform = &appPlatform_,
                .social = &social_};
  install(installed_);
}

// This body runs before the members are destroyed, so the services are withdrawn while the
// back-ends still exist.
SimulatedServices::~SimulatedServices() { uninstall(installed_); }

void SimulatedServices::lateUpdate(World&, float, float unscaledDt) {
  // The phone's side runs on real time: ads play on while the game stands still.
  clock_.advance(unscaledDt);
  mediation_.tick(unscaledDt);
}

SimulatedServices& installSimulatedServices(World& world, const SimulatedServicesDesc& desc) {
  return world.addSystem(std::make_unique<SimulatedServices>(world, desc));
}

}  // namespace eng::sdk::sim
