// The builders of the play scenes "Level" and "Reward".
#pragma once
#include <functional>

#include "engine/core/core.h"

namespace rf {

// Persistent objects that the first scene creates (ads, analytics); set by start-up.
using PersistentFactory = std::function<void(eng::World&)>;
// Builds the HUD of a play scene and hands it to the level controller.
using HudFactory = std::function<void(eng::World&, class GamePlay&)>;

struct PlaySceneHooks {
  PersistentFactory persistent;
  HudFactory hud;
};

void RegisterPlayScenes(eng::World& world, const PlaySceneHooks& hooks);

}  // namespace rf
