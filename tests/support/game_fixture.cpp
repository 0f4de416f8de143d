// The scene-test fixture.
#include "tests/support/game_fixture.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/storage/memory_store.h"
#include "engine/storage/store.h"
#include "game/play/game_play.h"
#include "game/scenes/default_hooks.h"
#include "game/scenes/game_reset.h"
#include "game/scenes/game_setup.h"

namespace rf::test {

// Builds a world for a test on global state that is reset before and after it. SetUp installs an
// empty store and loads the game data, StartScene then creates the world and loads a scene, and
// Step advances it in fixed frames. TearDown destroys the world before resetting the state its
// objects may use.
void GameFixture::SetUp() {
  eng::installStore(std::make_unique<eng::MemoryStore>());
  ResetGameState();
  eng::resources::setAssetRoot(RF_TEST_ASSETS);
  std::string error;
  ASSERT_TRUE(LoadGameData(&error)) << error;
  eng::installAudioBackend(eng::createAudioBackend(true));
}

void GameFixture::TearDown() {
  // The world is null when a test never called StartScene or SetUp failed early.
  if (world) world->destroyAll();
  world.reset();
  ResetGameState();
  eng::installStore(std::make_unique<eng::MemoryStore>());
}

void LoggedGameFixture::SetUp() {
  GameFixture::SetUp();
  eng::log::clearCapture();  // a test reads its own lines only
  eng::log::startCapture();
}

void LoggedGameFixture::TearDown() {
  GameFixture::TearDown();
  eng::log::stopCapture();
}

GamePlay& LoggedGameFixture::gp() { return *GamePlay::Instance; }

void GameFixture::StartScene(const std::string& scene) { StartScene(scene, DefaultPlaySceneHooks()); }

void GameFixture::StartScene(const std::string& scene, PlaySceneHooks hooks) {
  world = std::make_unique<eng::World>();
  // Seeded before the scene loads, so a test that wants other draws sets `seed` before StartScene.
  world->random().reseed(seed);
  world->input().setWindowSize({1080, 1920});
  std::string error;
  ASSERT_TRUE(SetUpWorld(*world, hooks, &error)) << error;
  InstallGameServices(*world, {});
  ASSERT_TRUE(world->loadSceneNow(scene));
  Step();  // components start
}

void GameFixture::Step(int frames) {
  // One second of game time is 60 steps, however long they take to run.
  for (int i = 0; i < frames; ++i) world->frame(1.0f / 60.0f);
}

}  // namespace rf::test
