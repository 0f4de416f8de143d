// Everything a world needs before the first play scene loads: the game's data (pools, skins,
// themes, scene values), the engine systems, layers, templates and the two scenes. Shared by
// the app and the scene tests so both run the same game.
#pragma once
#include <string>

#include "engine/core/core.h"
#include "game/scenes/play_scene.h"

namespace rf {

// Reads and checks every data file; false with one message naming the file and field at fault.
bool LoadGameData(std::string* error);
// Adds the systems (physics, tweens, UI) and registers templates and scenes.
bool SetUpWorld(eng::World& world, const PlaySceneHooks& hooks, std::string* error);

}  // namespace rf
