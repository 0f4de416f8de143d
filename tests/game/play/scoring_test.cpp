// Scoring, combos and the ends of a level, on a real headless scene.
#include <gtest/gtest.h>

#include "game/ball/ball_controller.h"
#include "game/data/player_data.h"
#include "game/data/skin_manager.h"
#include "game/fx/pool_manager.h"
#include "game/play/game_play.h"
#include "game/play/global.h"
#include "game/tower/an_nui_obj.h"
#include "game/tower/last_platform_obj.h"
#include "game/tower/platform_obj.h"
#include "game/ui/game_view.h"
#include "tests/support/game_fixture.h"

namespace rf {
namespace {

class Scoring : public test::GameFixture {
 protected:
  GamePlay& gp() { return *GamePlay::Instance; }
  // Breaks the top ring the way the ball does, then runs the scoring step.
  void Break(bool perfect) {
    gp().GetTierList().back()->Clear();
    perfect ? gp().PerfectUp() : gp().NormalUp();
  }
  int Turned() {
    int n = 0;
    for (PlatformObj* p : gp().GetTierList()) n += p->turn;
    return n;
  }
};

// The ring being broken is still listed while the combo is counted, so "rings standing"
// includes it and the six turned are it and the five below.
TEST_F(Scoring, ThirdPerfectInARowTurnsTheTopSixWhenSevenOrMoreStand) {
  StartScene();
  while (gp().GetTierList().size() > 10) Break(false);
  Break(true);
  Break(true);
  EXPECT_EQ(Turned(), 0);
  Break(true);  // the third in a row, with 8 listed as it is counted
  ASSERT_EQ(gp().GetTierList().size(), 7u);
  EXPECT_EQ(Turned(), 5);
  EXPECT_FALSE(gp().GetTierList()[0]->turn);
  EXPECT_FALSE(gp().GetTierList()[1]->turn);
  EXPECT_EQ(gp().GetPerfectCombo(), 0);
  Break(true);  // the fourth starts again
  EXPECT_EQ(gp().GetPerfectCombo(), 1);
}

// The combo turns 6 rings of a normal level from 7 listed, 10 of a reward level from 11 (where
// the pass turns none by itself). Listed counts the ring being broken; turned counts after it goes.
TEST_F(Scoring, TheComboTurnsOnlyWhenEnoughRingsStand) {
  struct Case {
    const char* scene;
    std::size_t listed;  // at the third perfect hit
    int turned;
  } cases[] = {{"Level", 9, 5}, {"Level", 8, 5}, {"Reward", 12, 9}, {"Reward", 11, 9}, {"Reward", 10, 0}};
  for (const auto& c : cases) {
    SetUp();
    StartScene(c.scene);
    while (gp().GetTierList().size() > c.listed + 2) Break(false);
    Break(true);
    Break(true);
    ASSERT_EQ(gp().GetTierList().size(), c.listed);
    Break(true);
    EXPECT_EQ(Turned(), c.turned) << c.scene << " with " << c.listed;
    EXPECT_FALSE(gp().GetTierList()[0]->turn) << c.scene << " with " << c.listed;
    TearDown();
  }
}

// The marked spots shown next: after a normal hit the new top ring's, after a perfect one
// (short of a combo) the ring's below the broken one, which is the same ring.
TEST_F(Scoring, EachHitShowsTheMarkedSpotsOfTheNextRing) {
  for (bool perfect : {false, true}) {
    SetUp();
    StartScene();
    PlatformObj* next = gp().GetTierList()[gp().GetTierList().size() - 2];
    for (eng::GameObject* spot : next->pians) ASSERT_FALSE(spot->activeSelf());
    Break(perfect);
    ASSERT_EQ(gp().GetTierList().back(), next);
    for (eng::GameObject* spot : next->pians) EXPECT_TRUE(spot->activeSelf()) << (perfect ? "perfect" : "normal");
    TearDown();
  }
}

TEST_F(Scoring, TheHudProgressIsTheShareOfRingsGone) {
  StartScene();
  ASSERT_NE(gp().GetGameView(), nullptr);
  ASSERT_NE(gp().GetGameView()->imgProgress, nullptr);
  const int tier = gp().GetTier();
  for (int gone = 1; gone <= 3; ++gone) {
    Break(gone == 2);
    EXPECT_FLOAT_EQ(gp().GetGameView()->imgProgress->fillAmount(), 1.0f - static_cast<float>(tier - gone) / tier);
  }
}

TEST_F(Scoring, APassTakesBackThePaintOfTheRingGone) {
  StartScene();
  gp().GetPa({0, 0.01f, -1.286f});
  gp().GetPa({0.1f, 0.01f, -1.2f});
  ASSERT_EQ(gp().GetPintaiLizi().size(), 2u);
  std::vector<eng::Ref<eng::GameObject>> splats = gp().GetPintaiLizi();
  Break(false);
  EXPECT_TRUE(gp().GetPintaiLizi().empty());
  for (auto& s : splats) EXPECT_FALSE(s.get()->activeSelf()) << "back in its pool";
}

TEST_F(Scoring, APerfectHitsRingBurstGoesBackToItsPoolAfterThreeSeconds) {
  StartScene();
  gp().GetBallController()->gameObject().setActive(false);  // no hits of its own meanwhile
  Break(true);
  ObjectPool* pool = PoolManager::Instance().Find("Partical_Ring");
  ASSERT_NE(pool, nullptr);
  auto active = [&] {
    int n = 0;
    for (auto& i : pool->PrefabList)
      if (eng::GameObject* o = i.get()) n += o->activeSelf();
    return n;
  };
  EXPECT_EQ(active(), 1);
  Step(175);
  EXPECT_EQ(active(), 1);
  Step(10);
  EXPECT_EQ(active(), 0);
}

TEST_F(Scoring, AWinCountsTheLevelOfTheRunAndAllowsTheSignIn) {
  StartScene();
  Global::canShowSign = false;
  gp().GameWin(false);
  EXPECT_TRUE(Global::canShowSign);
  EXPECT_EQ(Global::levelNum, 1);
  Step();
  GamePlay::Instance->GameWin(true);
  EXPECT_EQ(Global::levelNum, 2);
}

TEST_F(Scoring, SixOrFewerStandingAreAllTurnedByThePass) {
  StartScene();
  while (gp().GetTierList().size() > 6) Break(false);
  EXPECT_EQ(Turned(), 6);
}

TEST_F(Scoring, NormalHitResetsTheComboAndScoresOne) {
  StartScene();
  Break(true);
  Break(true);
  Break(false);
  EXPECT_EQ(gp().GetPerfectCombo(), 0);
  EXPECT_EQ(Global::score, 5);
}

TEST_F(Scoring, BestScoreRisesWithEveryHitAboveIt) {
  StartScene();
  PlayerData::Instance().SetBestScore(3);
  Break(false);
  Break(false);
  Break(false);
  EXPECT_EQ(PlayerData::Instance().GetBestScore(), 3);
  Break(true);
  EXPECT_EQ(PlayerData::Instance().GetBestScore(), 5);
}

TEST_F(Scoring, EachPassRaisesTheTowerOneStepOverAnEighthOfASecond) {
  StartScene();
  const float y0 = gp().transform().position().y;
  Break(false);
  Step(4);
  EXPECT_GT(gp().transform().position().y, y0);
  EXPECT_LT(gp().transform().position().y, y0 + 0.18f);
  Step(5);
  EXPECT_NEAR(gp().transform().position().y, y0 + 0.18f, 1e-4f);
}

TEST_F(Scoring, ScoreRunsOnAcrossWinsAndIsKeptByTheRewardLevel) {
  StartScene();
  Break(false);
  Break(true);
  gp().GameWin(false);
  Step();
  EXPECT_EQ(PlayerData::Instance().GetCurrentLevel(), 1);
  EXPECT_EQ(Global::score, 3);
  gp().GameWin(true);
  Step();
  ASSERT_TRUE(GamePlay::Instance->Data().m_Reward);
  EXPECT_EQ(PlayerData::Instance().GetCurrentLevel(), 2);
  GamePlay::Instance->GameWin(false);  // a reward win does not advance the level
  Step();
  EXPECT_EQ(PlayerData::Instance().GetCurrentLevel(), 2);
  EXPECT_EQ(Global::score, 3);
}

}  // namespace
}  // namespace rf

namespace rf {
namespace {

class CageTest : public test::GameFixture {};

TEST_F(CageTest, AnOpenedCageWhoseRewardLevelWasMissedCagesTheNextSkin) {
  StartScene();
  SkinRecord* target = SkinManager::Instance().unlockTarget;
  ASSERT_NE(target, nullptr);
  const int id = target->GetId();
  target->SetLockNum(0);
  target->SetLocked(false);  // the cage opened, then the reward level was lost to a replay
  world->loadScene("Level");
  Step(2);
  ASSERT_NE(SkinManager::Instance().unlockTarget, nullptr);
  EXPECT_EQ(SkinManager::Instance().unlockTarget->GetId(), id + 1);
  EXPECT_EQ(SkinManager::Instance().skins[static_cast<std::size_t>(id)].GetLockNum(), 0);
}

}  // namespace
}  // namespace rf

namespace rf {
namespace {

class GoalRingTest : public test::GameFixture {};

TEST_F(GoalRingTest, TheLockButtonOnlyServesACagedSkin) {
  struct Case {
    const char* scene;
    bool allFree;
    bool buttonShown;
  } cases[] = {{"Level", false, true}, {"Level", true, false}, {"Reward", false, false}};
  for (const auto& c : cases) {
    SetUp();
    if (c.allFree) {
      for (auto& s : SkinManager::Instance().skins) s.SetLocked(false);
      SkinManager::Instance().PickUnlockTarget();
    }
    StartScene(c.scene);
    GamePlay& gp = *GamePlay::Instance;
    while (!gp.GetTierList().empty()) {
      gp.GetTierList().back()->Clear();
      gp.NormalUp();
    }
    ASSERT_NE(gp.GetLastPlatform(), nullptr);
    EXPECT_EQ(gp.GetLastPlatform()->m_AnNuiObj->gameObject().activeInHierarchy(), c.buttonShown)
        << c.scene << c.allFree;
    TearDown();
  }
}

}  // namespace
}  // namespace rf

namespace rf {
namespace {

class FastFall : public test::GameFixture {};

TEST_F(FastFall, BreakingARingBelowTheTopRemovesThatRingNotTheTop) {
  StartScene();
  GamePlay& gp = *GamePlay::Instance;
  const std::size_t before = gp.GetTierList().size();
  PlatformObj* top = gp.GetTierList().back();
  PlatformObj* below = gp.GetTierList()[before - 2];
  below->Clear();
  gp.NormalUp();
  ASSERT_EQ(gp.GetTierList().size(), before - 1);
  EXPECT_EQ(gp.GetTierList().back(), top);
  for (PlatformObj* p : gp.GetTierList()) EXPECT_FALSE(p->gameObject().destroying());
  Step(3);  // the freed ring is no longer reachable from the list
  EXPECT_EQ(gp.GetTierList().back(), top);
}

}  // namespace
}  // namespace rf
