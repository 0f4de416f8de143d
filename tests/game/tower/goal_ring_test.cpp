// The goal ring's padlocks on the real tower: which show for the caged skin's lock count,
// which one the lock button sends off, and the cage that opens into the reward level.
#include <gtest/gtest.h>

#include <vector>

#include "game/ball/touch_rotate.h"
#include "game/data/skin_manager.h"
#include "game/play/game_play.h"
#include "game/tower/an_nui_obj.h"
#include "game/tower/last_platform_obj.h"
#include "game/tower/platform_obj.h"
#include "tests/support/game_fixture.h"

namespace rf {
namespace {

class GoalRing : public test::GameFixture {};

TEST_F(GoalRing, PadlocksShowByTheLockCountAndTheButtonSendsTheRightOneOff) {
  struct Case {
    int locks;                  // left on the caged skin as the level starts
    std::vector<bool> shown;    // padlocks [2], [3], [4] once the last ring goes
    std::vector<bool> remains;  // the same after the button, once the padlock has flown
    const char* next;           // the scene the level ends in
  } cases[] = {
      {3, {true, true, true}, {false, true, true}, "Level"},
      {2, {false, true, true}, {false, true, false}, "Level"},
      {1, {false, true, false}, {false, false, false}, "Reward"},
  };
  for (const auto& c : cases) {
    SetUp();
    SkinRecord* target = SkinManager::Instance().unlockTarget;
    ASSERT_NE(target, nullptr);
    target->SetLockNum(c.locks);
    StartScene();
    GamePlay& gp = *GamePlay::Instance;
    while (!gp.GetTierList().empty()) {
      gp.GetTierList().back()->Clear();
      gp.NormalUp();
    }
    LastPlatformObj& goal = *gp.GetLastPlatform();
    std::vector<eng::Ref<eng::GameObject>> padlocks;
    for (std::size_t i = 2; i < 5; ++i) padlocks.emplace_back(goal.showGameObjs[i]);
    auto state = [&] {
      std::vector<bool> s;
      for (auto& p : padlocks) s.push_back(p.get() && p.get()->activeSelf());
      return s;
    };
    EXPECT_TRUE(goal.showGameObjs[0]->activeSelf()) << c.locks;
    EXPECT_TRUE(goal.showGameObjs[1]->activeSelf()) << c.locks;
    EXPECT_EQ(state(), c.shown) << c.locks << " locks";
    goal.m_AnNuiObj->Hit();
    EXPECT_EQ(target->GetLockNum(), c.locks - 1);
    EXPECT_FALSE(TouchRotate::Instance->enabled()) << "the drag is off while the goal ring turns back";
    Step(40);  // the padlock's 0.5 s flight
    EXPECT_EQ(state(), c.remains) << c.locks << " locks";
    EXPECT_EQ(target->IsLocked(), c.locks > 1);
    Step(150);
    EXPECT_EQ(world->activeScene(), c.next) << c.locks << " locks";
    TearDown();
  }
}

TEST_F(GoalRing, ASecondPressOfTheButtonDoesNothing) {
  SkinRecord* target = SkinManager::Instance().unlockTarget;
  ASSERT_NE(target, nullptr);
  target->SetLockNum(3);
  StartScene();
  GamePlay& gp = *GamePlay::Instance;
  while (!gp.GetTierList().empty()) {
    gp.GetTierList().back()->Clear();
    gp.NormalUp();
  }
  gp.GetLastPlatform()->m_AnNuiObj->Hit();
  gp.GetLastPlatform()->m_AnNuiObj->Hit();
  EXPECT_EQ(target->GetLockNum(), 2);
  EXPECT_EQ(gp.GetLastPlatform()->m_AnNuiObj->transform().localScale(), glm::vec3(1, 0.3f, 1));
}

}  // namespace
}  // namespace rf
