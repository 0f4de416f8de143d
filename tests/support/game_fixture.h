// A headless game for scene tests: a memory store, silent audio, the real assets, templates
// and scenes, with every process-wide singleton reset between tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "game/scenes/play_scene.h"

namespace rf {
class GamePlay;
}

namespace rf::test {

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the world and loads `scene` ("Level" or "Reward").
  // The real game's hooks (HUD, services) unless the test gives its own.
  void StartScene(const std::string& scene = "Level");
  void StartScene(const std::string& scene, PlaySceneHooks hooks);
  void Step(int frames = 1);
  // Steps until `done` or `maxFrames`; returns whether `done` became true.
  template <class Pred>
  bool StepUntil(Pred done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  std::unique_ptr<eng::World> world;
  std::uint64_t seed = 12345;  // of the world's random draws, set by StartScene
};

// The same game with every log line kept for the test to read (eng::log::captured()), and
// the level controller at hand.
class LoggedGameFixture : public GameFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  static GamePlay& gp();
};

}  // namespace rf::test
