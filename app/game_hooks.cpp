// Start-up hooks: the game's own, plus what only the app decides (quitting).
#include "app/game_hooks.h"

#include "game/scenes/default_hooks.h"
#include "game/ui/game_view.h"

namespace app {

rf::PlaySceneHooks GameHooks(const std::filesystem::path&, const Options&) { return rf::DefaultPlaySceneHooks(); }

void SetQuitHook(std::function<void()> quit) { rf::GameView::quitApplication = std::move(quit); }

}  // namespace app
