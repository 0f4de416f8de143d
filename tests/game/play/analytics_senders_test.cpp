// What the level controller hands the analytics recorder, read from the recorder's log line
// ("EventRecord:  <name>     <value>"): 1-based levels, the freed skin's id, and the
// first-launch funnel that the first touch closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/data/player_data.h"
#include "game/data/skin_manager.h"
#include "game/play/game_play.h"
#include "game/services/event_record.h"
#include "game/tower/platform_obj.h"
#include "tests/support/game_fixture.h"

namespace rf {
namespace {

// Drives the level controller through starts, ring breaks, deaths, revives and wins on a loaded
// scene, then reads what was recorded from the captured log. Loading a scene records events of its
// own, so most tests clear the capture after StartScene and before the step they examine. Lines
// counts matches, Recorded keeps the order, and Sent looks for one name with its value.
class Senders : public test::LoggedGameFixture {
 protected:
  static int Lines(const std::string& fragment) {
    int n = 0;
    for (const auto& l : eng::log::captured()) n += l.find(fragment) != std::string::npos;
    return n;
  }
  // The recorder's own lines, in order.
  static std::vector<std::string> Recorded() {
    std::vector<std::string> out;
    // rfind with position 0 matches only at the start of a line, so other lines that merely
    // mention the recorder are left out.
    for (const auto& l : eng::log::captured())
      if (l.rfind("EventRecord:  ", 0) == 0) out.push_back(l);
    return out;
  }
  static bool Sent(const std::string& name, const std::string& value) {
    return eng::log::capturedContains("EventRecord:  " + name + "     " + value);
  }
  // The top ring is cleared first and NormalUp then does the scoring and takes it off the list, so
  // a second call breaks the next ring.
  void Break() {
    gp().GetTierList().back()->Clear();
    gp().NormalUp();
  }
};

TEST_F(Senders, LevelsAreSentOneBased) {
  // The stored level counts from 0, so 4 is sent as 5.
  PlayerData::Instance().SetCurrentLevel(4);
  StartScene();
  eng::log::clearCapture();
  gp().StartGame();
  EXPECT_TRUE(Sent("levelstart", "5"));
  gp().GetLife();
  EXPECT_TRUE(Sent("revive", "5"));
  // The order inside the win matters: it sends 4 + 1 = 5 and then stores 5. Advancing first would
  // send 6.
  gp().GameWin(false);
  EXPECT_TRUE(Sent("levelfinish", "5")) << "the level won, before it advances";
  EXPECT_EQ(PlayerData::Instance().GetCurrentLevel(), 5);
}

TEST_F(Senders, ALevelReportsItsRingsThenItsBall) {
  StartScene();
  std::vector<std::string> funnel;
  for (const auto& l : Recorded())
    if (l.find("CreateScene") != std::string::npos || l.find("CreatePlayer") != std::string::npos) funnel.push_back(l);
  EXPECT_EQ(funnel, (std::vector<std::string>{"EventRecord:  EnterGameCheck     CreateScene",
                                              "EventRecord:  EnterGameCheck     CreatePlayer"}));
}

TEST_F(Senders, TheFirstTouchClosesTheFirstLaunchFunnel) {
  StartScene();
  ASSERT_NE(EventRecord::Instance, nullptr);
  ASSERT_TRUE(EventRecord::Instance->firstEnterGame) << "a fresh store is a first launch";
  eng::log::clearCapture();
  gp().StartGame();
  EXPECT_EQ(Recorded(),
            (std::vector<std::string>{"EventRecord:  levelstart     1", "EventRecord:  EnterGameCheck     StartGame"}));
  EXPECT_FALSE(EventRecord::Instance->firstEnterGame);
  Break();  // the first ring break of the launch: reported, but no longer sent
  EXPECT_TRUE(Sent("EnterGameCheck", "FirstHitPlatform"));
  // StartGame has already cleared firstEnterGame, so the recorder answers this event with its
  // error line, once.
  EXPECT_EQ(Lines("Event Error,Not First Enter!"), 1);
}

TEST_F(Senders, EachFirstOfTheLaunchIsReportedOnce) {
  StartScene();
  eng::log::clearCapture();
  Break();
  Break();
  gp().GameOver(nullptr);
  // The revive puts the run back in play, so that the second game over is a new death and not a
  // repeat of the first.
  gp().GetLife();
  gp().GameOver(nullptr);
  EXPECT_EQ(Lines("EnterGameCheck     FirstHitPlatform"), 1);
  EXPECT_EQ(Lines("EnterGameCheck     FirstDead"), 1);
  gp().GameWin(false);
  // The step lets the next scene load, so the second win belongs to a new level. Being the first
  // win must therefore be remembered for the launch and not per scene.
  Step();
  GamePlay::Instance->GameWin(false);
  EXPECT_EQ(Lines("EnterGameCheck     FirstWin"), 1);
}

TEST_F(Senders, AWonRewardLevelSendsTheFreedSkinsIdAndWearsIt) {
  SkinManager& sm = SkinManager::Instance();
  ASSERT_NE(sm.unlockTarget, nullptr);
  const int freed = sm.unlockTarget->GetId();
  // If the target were already worn, the check at the end that the win puts it on would prove
  // nothing.
  ASSERT_NE(sm.currentSkin->GetId(), freed);
  sm.unlockTarget->SetLockNum(0);
  sm.unlockTarget->SetLocked(false);  // the cage opened at the goal ring
  StartScene("Reward");
  eng::log::clearCapture();
  gp().GameWin(false);
  EXPECT_TRUE(Sent("unlockSkin", std::to_string(freed)));
  EXPECT_EQ(Lines("EventRecord:  unlockSkin"), 1);
  EXPECT_EQ(sm.currentSkin->GetId(), freed);
  // The win also moves the target on to another skin, which is why the freed id was saved
  // beforehand.
  ASSERT_NE(sm.unlockTarget, nullptr);
  EXPECT_NE(sm.unlockTarget->GetId(), freed);
  EXPECT_EQ(Lines("EventRecord:  levelfinish"), 0) << "a reward level is not a level of the count";
}

// The target is left caged here, so winning the reward level alone must not count as an unlock.
TEST_F(Senders, ARewardLevelWithTheSkinStillLockedSendsNoUnlock) {
  StartScene("Reward");
  eng::log::clearCapture();
  gp().GameWin(false);
  EXPECT_EQ(Lines("EventRecord:  unlockSkin"), 0);
}

}  // namespace
}  // namespace rf
