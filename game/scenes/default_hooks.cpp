// Default wiring.
#include "game/scenes/default_hooks.h"

#include "engine/resources/resources.h"
#include "engine/sdk/service_settings.h"
#include "engine/sdk/sim/simulated_services.h"
#include "game/play/game_play.h"
#include "game/services/ads_control.h"
#include "game/services/service_setup.h"
#include "game/ui/hud_builder.h"

namespace rf {

bool InstallGameServices(eng::World& world, const ServiceStart& start, std::string* error) {
  const auto shipped = eng::resources::assetRoot() / "settings.json";
  const auto overrides = start.dataFolder.empty() ? std::filesystem::path() : start.dataFolder / "settings.json";
  auto loaded = eng::sdk::loadServiceSettings(shipped, overrides);
  // The shipped file is the game's own data: a fault there is a defect, as in any other asset.
  // The player's overrides only fall back, with a warning.
  for (const auto& problem : loaded.problems)
    if (problem.shipped) {
      if (error) *error = problem.text();
      return false;
    }
  for (const auto& problem : loaded.problems) eng::log::warn(problem.text() + "; the shipped value is used");
  ApplyServiceSettings(loaded.settings);  // logs them
  eng::sdk::sim::SimulatedServicesDesc desc;
  desc.settings = loaded.settings;
  if (!start.dataFolder.empty()) desc.eventsFile = start.dataFolder / "events.jsonl";
  desc.bonusReceiver = AdsControl::kObjectName;
  desc.headless = start.headless;
  eng::sdk::sim::installSimulatedServices(world, desc);
  RegisterServiceTemplates(world);
  return true;
}

PlaySceneHooks DefaultPlaySceneHooks() {
  PlaySceneHooks hooks;
  hooks.persistent = [](eng::World& w) { CreatePersistentServiceObjects(w); };
  hooks.hud = [](eng::World& w, GamePlay& gp) {
    BuildHudFor(w, gp, gp.Data().hideUIInGame);
    CreateConsentObjects(w);
  };
  return hooks;
}

}  // namespace rf
