// The simulated app platform.
#include "engine/sdk/sim/simulated_app_platform.h"

#include <string>

#include "engine/core/log.h"

namespace eng::sdk::sim {

// Answers a dependency check with the configured status: the request is journalled at once, the
// result when the queue has counted dependencySeconds, just before the callback runs.
void SimulatedAppPlatform::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  // Copied now, so changing settings() during the wait does not alter this answer.
  const int status = settings_.dependencyStatus;
  journal_.write(kName, "check_dependencies");
  clock_.after(settings_.dependencySeconds, [this, status, done = std::move(done)] {
    log::info("app platform: dependency check finished with status " + std::to_string(status));
    journal_.write(kName, "init", {{"label", status == 0 ? "available" : "unavailable " + std::to_string(status)}});
    if (done) done(static_cast<DependencyStatus>(status));
  });
}

}  // namespace eng::sdk::sim
