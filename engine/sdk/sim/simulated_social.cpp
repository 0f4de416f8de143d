// The simulated social SDK.
#include "engine/sdk/sim/simulated_social.h"

#include "engine/core/log.h"

namespace eng::sdk::sim {

// Start-up finishes in a task queued on the clock: the hide callback is kept at once, while the
// journal entry and the caller's callback wait for the delay.
void SimulatedSocial::init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
  onHide_ = std::move(onHideGame);
  clock_.after(settings_.socialInitSeconds, [this, done = std::move(onInitComplete)] {
    initialized_ = true;
    journal_.write(kName, "init");
    // The flag is already set here, so the callback sees isInitialized() as true.
    if (done) done();
  });
}

void SimulatedSocial::coverGame(bool covered) {
  journal_.write(kName, covered ? "hide_game" : "show_game");
  if (onHide_) onHide_(covered);
}

}  // namespace eng::sdk::sim
