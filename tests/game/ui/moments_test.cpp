// The level's moments in the game's real play scenes: the ball breaking before the game-over
// screen, the win banner with the level and its coins (both ways a level ends), the bonus
// ribbon of a reward level, and the run's score in the revive offer's place once it ran out.
#include <gtest/gtest.h>

#include "engine/render/lighting_model.h"
#include "engine/render/particle_emitter.h"
#include "game/ball/ball_controller.h"
#include "game/tower/ambient_color_set.h"
#include "game/tower/last_platform_obj.h"
#include "tests/game/ui/hud_fixture.h"

namespace {

using namespace hudtest;

class MomentsTest : public HudTest {
 protected:
  void SetUp() override { fullScene = true; }
  rf::GamePlay& gp() { return *rf::GamePlay::Instance; }
  // The active instance of a pooled effect, if one is out.
  eng::GameObject* activeEffect(const std::string& pool) { return world().find(pool); }
};

TEST_F(MomentsTest, TheBallBreaksInItsColourBeforeTheGameOverScreenComes) {
  launch();
  const glm::vec3 at = gp().GetBallController()->transform().position();
  gp().GameOver(nullptr);
  frame();
  EXPECT_FALSE(gp().GetBallController()->gameObject().activeSelf());
  eng::GameObject* burst = activeEffect("Ball_burst");
  ASSERT_NE(burst, nullptr) << "the ball bursts";
  EXPECT_LT(glm::length(burst->transform().position() - at), 0.01f);
  const auto* emitter = burst->getComponent<eng::ParticleEmitter>();
  // Pieces of the ball's colour (an orange ball's stay orange), deep enough to read against the
  // pale sky they fly into.
  const glm::vec4 piece = emitter->desc().startColor, skin = rf::SkinCatalog::Instance().find(0)->color;
  EXPECT_TRUE(piece.r > piece.g && piece.g > piece.b) << "orange";
  EXPECT_LE(piece.r, skin.r);
  const eng::Camera* cam = eng::Camera::main(world());
  const glm::vec2 window = world().input().windowSize();
  const float height = cam->worldToScreen(at, window).y / window.y;
  const rf::AmbientColorSet& theme = *gp().GetCurrentBgAndColor();
  const glm::vec3 sky(glm::mix(theme.bg.top, theme.bg.bottom, height));
  EXPECT_LT(eng::lighting::contrastRatio(glm::vec3(skin), sky), 3.0f) << "the skin's own colour would be faint here";
  EXPECT_GE(eng::lighting::contrastRatio(glm::vec3(piece), sky), 3.0f);
  EXPECT_GT(emitter->aliveCount(), 0u);
  EXPECT_FALSE(shown(view->over)) << "the break shows first";
  seconds(rf::GamePlay::kDeathMomentSeconds);
  EXPECT_TRUE(shown(view->over));
  EXPECT_EQ(view->CurrentScreen(), Screen::GameOver);
}

TEST_F(MomentsTest, ARevivedBallNeverSeesALateGameOverScreen) {
  launch();
  gp().GameOver(nullptr);
  gp().GetLife();
  seconds(rf::GamePlay::kDeathMomentSeconds + 0.2f);
  EXPECT_FALSE(shown(view->over));
}

TEST_F(MomentsTest, OnceTheReviveOfferRunsOutTheRunsScoreTakesItsPlace) {
  launch();
  rf::Global::score = 23;
  gp().GameOver(nullptr);
  seconds(rf::GamePlay::kDeathMomentSeconds + 0.1f);
  EXPECT_FALSE(shown(view->overSummary));
  seconds(GameView::kReviveSeconds);
  EXPECT_FALSE(shown(view->btnVideoLife));
  EXPECT_TRUE(shown(view->overSummary)) << "no empty hole where the offer was";
  EXPECT_EQ(view->txtOverScore->text(), "23");
  EXPECT_TRUE(shown(view->btnReplay));
  view->ShowOver();  // a later death offers the revive again
  EXPECT_FALSE(shown(view->overSummary));
}

TEST_F(MomentsTest, AWinThroughTheLockButtonShowsTheLevelAndItsCoins) {
  rf::PlayerData::Instance().SetCurrentLevel(4);
  launch();
  rf::PlayerData::Instance().AddCoins(3);  // picked up during the level
  ASSERT_TRUE(gp().GetLastPlatform());
  EXPECT_FALSE(view->WinShowing());
  gp().GetLastPlatform()->Unlock();
  frame();
  EXPECT_TRUE(view->WinShowing());
  EXPECT_EQ(view->txtWinTitle->text(), "LEVEL 5 COMPLETE");
  EXPECT_EQ(view->txtWinCoins->text(), "+3");
  seconds(0.4f);
  EXPECT_FLOAT_EQ(view->winBanner->transform().localScale().x, 1.0f) << "popped in";
}

TEST_F(MomentsTest, TheWinBannerCountsTheBonusCoinsThatLandWhileItShows) {
  rf::PlayerData::Instance().SetCurrentLevel(3);  // every third level's win brings the host's bonus
  launch();
  const int before = rf::PlayerData::Instance().GetCoins();
  rf::PlayerData::Instance().AddCoins(3);
  gp().GetLastPlatform()->Unlock();
  frame();
  EXPECT_EQ(view->txtWinCoins->text(), "+3");
  seconds(2.8f);  // the bonus comes a second later, its coins fly in; the next level loads at 3 s
  ASSERT_TRUE(view->WinShowing());
  const int gained = rf::PlayerData::Instance().GetCoins() - before;
  EXPECT_GT(gained, 3) << "bonus coins landed";
  EXPECT_EQ(view->txtWinCoins->text(), "+" + std::to_string(gained));
}

TEST_F(MomentsTest, ARewardLevelIsMarkedAsABonusAndItsWinSaysSo) {
  launch();
  EXPECT_EQ(view->bonusBadge, nullptr) << "a normal level has no bonus ribbon";
  reload("Reward");
  ASSERT_NE(view->bonusBadge, nullptr);
  EXPECT_TRUE(shown(view->bonusBadge));
  while (!gp().GetTierList().empty()) gp().PassTier();  // every ring broken
  frame();
  EXPECT_TRUE(view->WinShowing());
  EXPECT_EQ(view->txtWinTitle->text(), "BONUS COMPLETE");
  EXPECT_TRUE(shown(view->bonusBadge));
}

}  // namespace
