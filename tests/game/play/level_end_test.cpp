// The ends of a level on a real scene: the waits before the next scene, the bonus of the
// first, fourth, seventh ... level, and a game over with its revive.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/silent/silent_backend.h"
#include "engine/core/log.h"
#include "game/ball/ball_controller.h"
#include "game/ball/touch_rotate.h"
#include "game/data/player_data.h"
#include "game/data/skin_manager.h"
#include "game/play/game_play.h"
#include "game/services/ads_control.h"
#include "game/tower/an_nui_obj.h"
#include "game/tower/last_platform_obj.h"
#include "game/tower/platform_obj.h"
#include "game/ui/game_view.h"
#include "tests/support/game_fixture.h"

namespace rf {
namespace {

// Plays levels to their end and checks what follows: the wait for the next scene, the bonus, the
// game over screen and the revive. End picks how a finished tower is left, either by the win
// sequence that runs without further input or by a press on the goal ring's lock button.
// FinishLevel breaks all rings and presses the button if asked. Skins have to be freed before
// StartScene, because whether one is still caged decides if the goal ring offers its button.
enum class End { WinSequence, GoalButton };

class LevelEnd : public test::LoggedGameFixture {
 protected:
  // Picking again after the unlocking leaves no caged skin as target, so a normal level then ends
  // by the win sequence and does not wait for the button.
  static void FreeEverySkin() {
    for (auto& s : SkinManager::Instance().skins) s.SetLocked(false);
    SkinManager::Instance().PickUnlockTarget();
  }
  // Breaks every ring the way the ball does; with `end` GoalButton the ball then presses the
  // goal ring's lock button.
  void FinishLevel(End end) {
    // NormalUp takes the cleared ring off the list, which is what brings this loop to an end.
    while (!gp().GetTierList().empty()) {
      gp().GetTierList().back()->Clear();
      gp().NormalUp();
    }
    if (end == End::GoalButton) {
      ASSERT_NE(gp().GetLastPlatform(), nullptr);
      // A failed ASSERT leaves only this helper, not the test that called it, but it does keep Hit
      // from running on a button that is not shown.
      ASSERT_TRUE(gp().GetLastPlatform()->m_AnNuiObj->gameObject().activeInHierarchy());
      gp().GetLastPlatform()->m_AnNuiObj->Hit();
    }
  }
};

TEST_F(LevelEnd, TheNextSceneLoadsAfterTheWinWaitOrTheGoalRingsWait) {
  struct Case {
    const char* name;
    const char* scene;
    bool freeSkins;
    End end;
    float wait;  // seconds from the last ring (or the button) to the next scene
  } cases[] = {
      {"normal level, every skin free", "Level", true, End::WinSequence, 2.5f},
      {"reward level", "Reward", false, End::WinSequence, 2.5f},
      {"goal ring's button", "Level", false, End::GoalButton, 3.0f},
  };
  for (const auto& c : cases) {
    SetUp();
    if (c.freeSkins) FreeEverySkin();
    StartScene(c.scene);
    FinishLevel(c.end);
    auto* silent = dynamic_cast<eng::SilentBackend*>(&eng::audio());
    ASSERT_NE(silent, nullptr);
    // The sound has already played once here, before any frame of the wait has been stepped.
    EXPECT_EQ(silent->count("Win"), 1) << c.name;
    const int loads = world->scenesLoaded();
    int frames = 0;
    // The limit of 600 frames, ten seconds at 60 a second, makes a scene that never loads fail the
    // test and not hang it.
    while (world->scenesLoaded() == loads && frames < 600) {
      Step();
      ++frames;
    }
    // The tolerance is one and a half frames: for 2.5 seconds, 150 frames, it accepts 149 to 151.
    EXPECT_NEAR(frames / 60.0f, c.wait, 1.5f / 60) << c.name;
    TearDown();
  }
}

// The bonus comes with the win of 0-based levels 0, 3, 6 (read before the level advances),
// whichever way the level ends, and never with a reward level.
TEST_F(LevelEnd, TheBonusComesWithLevelsZeroThreeSixAndNeverWithARewardLevel) {
  struct Case {
    int level;
    const char* scene;
    End end;
    bool bonus;
  } cases[] = {
      {0, "Level", End::WinSequence, true},   {1, "Level", End::WinSequence, false},
      {2, "Level", End::WinSequence, false},  {3, "Level", End::WinSequence, true},
      {4, "Level", End::WinSequence, false},  {5, "Level", End::WinSequence, false},
      {6, "Level", End::WinSequence, true},   {7, "Level", End::WinSequence, false},
      {0, "Level", End::GoalButton, true},    {1, "Level", End::GoalButton, false},
      {3, "Level", End::GoalButton, true},    {4, "Level", End::GoalButton, false},
      {0, "Reward", End::WinSequence, false}, {3, "Reward", End::WinSequence, false},
  };
  for (const auto& c : cases) {
    SetUp();
    PlayerData::Instance().SetCurrentLevel(c.level);
    // With a caged skin the goal ring would wait for its button and the win sequence would not
    // run. Reward levels show no button, so they need no freeing.
    if (c.end == End::WinSequence && std::string(c.scene) == "Level") FreeEverySkin();
    StartScene(c.scene);
    ASSERT_NE(AdsControl::Instance, nullptr);
    // Cleared after the scene has started, so that only the end of the level can supply the bonus
    // line.
    eng::log::clearCapture();
    FinishLevel(c.end);
    Step();
    EXPECT_EQ(eng::log::capturedContains("GiveBonus"), c.bonus)
        << c.scene << " level " << c.level << (c.end == End::GoalButton ? " by the button" : "");
    TearDown();
  }
}

TEST_F(LevelEnd, AGameOverStopsTheBallAndTheDragAndShowsTheGameOverScreenOnly) {
  StartScene();
  // Set as if a finger were down, so that the false checked below must come from the game over.
  TouchRotate::Instance->isDown = true;
  eng::GameObject* obstacle = world->instantiate("ZhangAiWu");
  const std::size_t rings = gp().GetTierList().size();
  const float y = gp().transform().position().y;
  auto* silent = dynamic_cast<eng::SilentBackend*>(&eng::audio());
  ASSERT_NE(silent, nullptr);
  // The count is compared with its value before the death, so earlier sounds do not matter.
  const int deaths = silent->count("death");
  gp().GameOver(obstacle);
  EXPECT_EQ(silent->count("death"), deaths + 1);
  EXPECT_FALSE(gp().GetBallController()->gameObject().activeSelf());
  EXPECT_FALSE(TouchRotate::Instance->isDown);
  ASSERT_NE(gp().GetGameView(), nullptr);
  EXPECT_NE(gp().GetGameView()->CurrentScreen(), GameView::Screen::GameOver) << "the ball's break shows first";
  // The seconds become frames at 60 a second. The cast drops any fraction, and the two extra
  // frames make up for that and for the frame in which the wait ends.
  Step(static_cast<int>(GamePlay::kDeathMomentSeconds * 60) + 2);
  EXPECT_EQ(gp().GetGameView()->CurrentScreen(), GameView::Screen::GameOver);
  EXPECT_EQ(gp().GetTierList().size(), rings) << "the tower stays as it is";
  EXPECT_EQ(gp().transform().position().y, y);
  EXPECT_FALSE(obstacle->destroying());
}

TEST_F(LevelEnd, AReviveRemovesTheObstacleThatEndedTheRunAndResetsTheInterstitialCount) {
  PlayerData::Instance().SetCurrentLevel(6);
  StartScene();
  eng::GameObject* killer = world->instantiate("ZhangAiWu");
  // The second obstacle is of the same kind, which shows that the revive removes the very object
  // passed to GameOver and not every obstacle like it.
  eng::GameObject* other = world->instantiate("ZhangAiWu");
  gp().GameOver(killer);
  // A value other than 0, so that the reset by the revive can be seen.
  AdsControl::Instance->replayInterstitialRecord = 2;
  eng::log::clearCapture();
  gp().GetLife();
  // Destruction is only marked at this point, so the pointer may still be read. No step has run
  // since the revive.
  EXPECT_TRUE(killer->destroying());
  EXPECT_FALSE(other->destroying());
  EXPECT_TRUE(gp().GetBallController()->gameObject().activeSelf());
  EXPECT_TRUE(gp().GetBallController()->hasShield);
  EXPECT_NE(gp().GetGameView()->CurrentScreen(), GameView::Screen::GameOver);
  EXPECT_EQ(AdsControl::Instance->replayInterstitialRecord, 0);
  EXPECT_TRUE(eng::log::capturedContains("EventRecord:  revive     7")) << "the level shown to the player";
  // A second death, on an obstacle gone by the time of the revive: the revive skips it.
  gp().GameOver(other);
  world->destroy(other);
  // The step completes the destruction, so GetLife meets a killer that no longer exists. The
  // controller must not hold it by a plain pointer that it would then follow.
  Step();
  gp().GetLife();
  EXPECT_TRUE(gp().GetBallController()->gameObject().activeSelf());
}

}  // namespace
}  // namespace rf
