// The game's start-up hooks: the persistent service objects of the first scene, the HUD, the
// quit request of the exit button.
#pragma once
#include <filesystem>
#include <functional>

#include "app/options.h"
#include "game/scenes/play_scene.h"

namespace app {

rf::PlaySceneHooks GameHooks(const std::filesystem::path& dataFolder, const Options& options);
void SetQuitHook(std::function<void()> quit);

}  // namespace app
