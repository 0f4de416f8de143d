// Game start-up shared by the app and the tests.
#include "game/scenes/game_setup.h"

#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/resources/resources.h"
#include "engine/storage/save_schedule.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/data/skin_catalog.h"
#include "game/fx/pool_manager.h"
#include "game/scenes/layers.h"
#include "game/scenes/scene_data.h"
#include "game/scenes/template_library.h"
#include "game/tower/color_set_library.h"
#include "game/ui/hud_style.h"

namespace rf {

// Loads the data files, then equips a world with what the play scenes need. LoadGameData runs its
// loaders in order and stops at the first that fails. SetUpWorld relies on that data, since
// gravity and the level's ring names come from LoadedSceneData. It adds systems, loads the font,
// registers templates and then scenes, and returns false at the first step that fails.
bool LoadGameData(std::string* error) {
  return PoolManager::Load(error) && SkinCatalog::Load(error) && ColorSetLibrary::Load(error) && LoadSceneData(error);
}

bool SetUpWorld(eng::World& world, const PlaySceneHooks& hooks, std::string* error) {
  RegisterLayers();
  // Each system is added only if the world lacks it, so a PhysicsWorld that is already there keeps
  // its own gravity.
  if (!world.system<eng::PhysicsWorld>()) {
    eng::PhysicsSettings ps;
    ps.gravity = LoadedSceneData().gravity;
    world.addSystem(std::make_unique<eng::PhysicsWorld>(ps));
  }
  if (!world.system<eng::AudioSystem>()) world.addSystem(std::make_unique<eng::AudioSystem>());
  if (!world.system<eng::TweenSystem>()) world.addSystem(std::make_unique<eng::TweenSystem>());
  if (!world.system<eng::ui::UiSystem>()) world.addSystem(std::make_unique<eng::ui::UiSystem>(world));
  if (!world.system<eng::SaveSchedule>()) world.addSystem(std::make_unique<eng::SaveSchedule>());
  // The font library is reached through one shared instance, so a second world finds the default
  // font and skips the load.
  if (!eng::ui::FontLibrary::instance().defaultFont()) {
    const auto font = eng::resources::resolve(hud::kFontAsset);
    if (!font || !eng::ui::FontLibrary::instance().load(font->string())) {
      if (error)
        *error = std::string(hud::kFontAsset) + ": the game's font is missing or unreadable in " +
                 eng::resources::assetRoot().string();
      return false;
    }
  }
  // Must come before the ring check below, which can only find prefabs that are already
  // registered.
  if (!RegisterTemplates(world, error)) return false;
  // The level table names its rings by template: one that names none would build a tower
  // short of rings without a word.
  const auto& rings = LoadedSceneData().level.gameObjs0;
  for (std::size_t i = 0; i < rings.size(); ++i)
    if (!world.hasPrefab(rings[i])) {
      // A null error is allowed: the result is still false, only without a message.
      if (error) {
        const auto file = eng::resources::resolve("scenes/level");
        *error = (file ? file->string() : std::string("scenes/level.json")) + ": gameObjs0[" + std::to_string(i) +
                 "]: \"" + rings[i] + "\" is no ring of templates/rings.json";
      }
      return false;
    }
  RegisterPlayScenes(world, hooks);
  return true;
}

}  // namespace rf
