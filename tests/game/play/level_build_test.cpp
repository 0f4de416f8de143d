// Tower building: placement, ring angles, the top ring.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/ball/ball_controller.h"
#include "game/data/skin_manager.h"
#include "game/play/game_play.h"
#include "game/tower/platform_obj.h"
#include "tests/support/game_fixture.h"

namespace rf {
namespace {

// Builds normal and reward towers and measures where the rings and the ball stand. LocalYaw turns
// the forward axis by a ring's local rotation and reads the angle back with atan2, moved into 0 to
// 360, so a ring set to -60 reads as 300. The tests compare these angles and the local heights
// with the layout rules, and load a scene first because the tower is built with it.
float LocalYaw(const PlatformObj& p) {
  const glm::vec3 f = p.transform().localRotation() * glm::vec3(0, 0, 1);
  float y = glm::degrees(std::atan2(f.x, f.z));
  return y < 0 ? y + 360 : y;
}

class LevelBuild : public test::GameFixture {};

TEST_F(LevelBuild, RingsStandOnFiveDegreeStepsAndTheTopOneFacesMinus60Or30Or120) {
  StartScene();
  GamePlay& gp = *GamePlay::Instance;
  ASSERT_EQ(gp.GetTierList().size(), static_cast<std::size_t>(gp.GetTier()));
  // The top ring is left out because it follows its own angle rule. Writing i + 1 < size avoids
  // size - 1, which would wrap round on an empty list.
  for (std::size_t i = 0; i + 1 < gp.GetTierList().size(); ++i) {
    const float yaw = LocalYaw(*gp.GetTierList()[i]);
    // The shift of 0.01 keeps rounding from landing just under a multiple of 5: 29.999 alone would
    // leave 4.999, but 30.009 leaves 0.009. An exact step leaves 0.01, the expected value.
    EXPECT_NEAR(std::fmod(yaw + 0.01f, 5.0f), 0.01f, 0.05f) << "ring " << i << " at " << yaw;
    // Index 0 is the lowest ring and each one stands 0.18 above the last, so ring 10 is at 1.8.
    EXPECT_NEAR(gp.GetTierList()[i]->transform().localPosition().y, i * 0.18f, 1e-4f);
  }
  const float top = LocalYaw(*gp.GetTierList().back());
  EXPECT_TRUE(std::abs(top - 300) < 0.1f || std::abs(top - 30) < 0.1f || std::abs(top - 120) < 0.1f) << top;
  // The top ring comes to the ball's height.
  EXPECT_NEAR(gp.GetTierList().back()->transform().position().y, 0.0f, 1e-4f);
  // Only the top ring shows its marked spots.
  for (std::size_t i = 0; i + 1 < gp.GetTierList().size(); ++i)
    for (eng::GameObject* spot : gp.GetTierList()[i]->pians) EXPECT_FALSE(spot->activeSelf());
  for (eng::GameObject* spot : gp.GetTierList().back()->pians) EXPECT_TRUE(spot->activeSelf());
}

// Over a few builds the top ring takes each of its three angles and no other.
TEST_F(LevelBuild, TheTopRingTakesEachOfItsThreeAngles) {
  std::set<int> seen;
  // Twelve seeds are the limit, and the loop ends early once all three angles have been seen.
  for (std::uint64_t s = 1; s <= 12 && seen.size() < 3; ++s) {
    // Each build gets a fresh fixture by hand, inside the SetUp and TearDown that gtest runs
    // around the test, so both must bear being repeated. The seed goes in before StartScene, which
    // builds the tower.
    SetUp();
    seed = s;
    StartScene();
    // Rounding absorbs float error so that the angles can be compared and collected as whole
    // numbers.
    const int yaw = static_cast<int>(std::lround(LocalYaw(*GamePlay::Instance->GetTierList().back())));
    EXPECT_TRUE(yaw == 300 || yaw == 30 || yaw == 120) << "seed " << s << ": " << yaw;
    seen.insert(yaw);
    TearDown();
  }
  EXPECT_EQ(seen, (std::set<int>{30, 120, 300}));
}

TEST_F(LevelBuild, ALevelStartsWithTheCurrentSkinNotALentOne) {
  SkinManager& sm = SkinManager::Instance();
  // A lent skin is left over before the scene loads. Loading must clear it, and the ball's name
  // must then carry the current skin's id.
  sm.tryOnSkin = &sm.skins[7];
  StartScene();
  EXPECT_EQ(sm.tryOnSkin, nullptr);
  ASSERT_NE(GamePlay::Instance->GetBallController(), nullptr);
  EXPECT_EQ(GamePlay::Instance->GetBallController()->gameObject().name(),
            "Ball" + std::to_string(sm.currentSkin->GetId()));
}

TEST_F(LevelBuild, TheBallStartsInFrontOfTheTower) {
  StartScene();
  GamePlay& gp = *GamePlay::Instance;
  ASSERT_NE(gp.GetBallController(), nullptr);
  const glm::vec3 p = gp.GetBallController()->transform().position();
  EXPECT_NEAR(p.x, 0, 1e-3f);
  EXPECT_NEAR(p.z, -1.286f, 1e-3f);
  EXPECT_GT(p.y, 1.9f) << "it starts high and falls to the top ring";
}

TEST_F(LevelBuild, RewardLevelCarriesTheSecondBallsBodyOnTheMainBall) {
  StartScene("Reward");
  GamePlay& gp = *GamePlay::Instance;
  ASSERT_TRUE(gp.Data().m_Reward);
  ASSERT_NE(gp.GetSecondBallBody(), nullptr);
  // The second body hangs from the main ball, so it moves with it and needs no ball of its own to
  // steer.
  EXPECT_EQ(gp.GetSecondBallBody()->parent(), gp.GetBallTransform());
  // Placed at -0.9 and 0.9 on x, side by side: the body keeps that offset on the main ball.
  const glm::vec3 offset = gp.GetSecondBallBody()->position() - gp.GetBallTransform()->position();
  // 0.9 - (-0.9) = 1.8.
  EXPECT_NEAR(offset.x, 1.8f, 1e-3f);
  EXPECT_NEAR(offset.y, 0, 1e-3f);
  EXPECT_NEAR(offset.z, 0, 1e-3f);
  EXPECT_NEAR(gp.GetBallTransform()->position().z, -0.87f, 1e-3f);
  for (eng::GameObject* spot : gp.GetTierList().back()->rewardPians) EXPECT_TRUE(spot->activeSelf());
  EXPECT_NEAR(gp.GetTierList().back()->transform().position().y, 0.0f, 1e-4f);
}

// Reward rings stand on 5-degree steps at 0.18 apart; about half of them within 10 degrees
// of zero.
TEST_F(LevelBuild, RewardRingsGatherNearTheZeroAngle) {
  StartScene("Reward");
  GamePlay& gp = *GamePlay::Instance;
  ASSERT_GE(gp.GetTierList().size(), 12u);
  int nearZero = 0;
  for (std::size_t i = 0; i < gp.GetTierList().size(); ++i) {
    const float yaw = LocalYaw(*gp.GetTierList()[i]);
    EXPECT_NEAR(std::fmod(yaw + 0.01f, 5.0f), 0.01f, 0.05f) << "ring " << i << " at " << yaw;
    EXPECT_NEAR(gp.GetTierList()[i]->transform().localPosition().y, i * 0.18f, 1e-4f);
    // On 5-degree steps this counts yaws of 0, 5 and 10. The extra 0.1 lets a 10 with float error
    // through.
    nearZero += yaw < 10.1f;
  }
  // The share is random, so the bounds are wide: with 12 rings, from 3 to 9 may be near zero.
  EXPECT_GE(nearZero, static_cast<int>(gp.GetTierList().size()) / 4);
  EXPECT_LE(nearZero, static_cast<int>(gp.GetTierList().size()) * 3 / 4);
}

}  // namespace
}  // namespace rf
