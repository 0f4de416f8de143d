// Start-up hooks.
#include "app/game_hooks.h"

namespace app {

rf::PlaySceneHooks GameHooks(const std::filesystem::path&, const Options&) { return {}; }
void SetQuitHook(std::function<void()>) {}

}  // namespace app
