// The flying coin on a real scene: where it flies, its sideways sway, its spin and shrink,
// and the one coin it pays on arrival; and the spin of a coin standing on a ring.
#include "game/fx/coin_move.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/data/player_data.h"
#include "game/fx/coin_ani.h"
#include "game/fx/pool_manager.h"
#include "game/play/game_play.h"
#include "tests/support/game_fixture.h"

namespace rf {
namespace {

class FlyingCoin : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartScene();
    ASSERT_NE(GamePlay::Instance->GetCoinTarget(), nullptr);
  }
  CoinMove& Take() {
    eng::GameObject* o = PoolManager::Instance().Get("Coins");
    EXPECT_NE(o, nullptr);
    return *o->getComponent<CoinMove>();
  }
  static float YawAboutUp(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
  }
  static float Turned(float from, float to) { return std::remainder(to - from, 360.0f); }
};

TEST_F(FlyingCoin, AZeroTargetMeansTheHudCounterAnyOtherIsUsedAsGiven) {
  const glm::vec3 start{0.3f, 0.5f, -1};
  struct Case {
    glm::vec3 target, expected;
  } cases[] = {{{0, 0, 0}, GamePlay::Instance->GetCoinTarget()->position()}, {{2, 3, 4}, {2, 3, 4}}, {start, start}};
  for (const auto& c : cases) {
    CoinMove& coin = Take();
    coin.Init(start, c.target);
    EXPECT_EQ(coin.targetPos, c.expected);
    EXPECT_EQ(coin.transform().position(), start);
    EXPECT_TRUE(coin.gameObject().activeSelf());
    Step(20);  // 20/60 s: half way
    const glm::vec3 half = start + (c.expected - start) * 0.5f;
    EXPECT_NEAR(glm::distance(coin.transform().position(), half), 0, 1e-3f);
  }
}

// The visual sways to +x from a start at x >= 0, to -x otherwise, along a curve that is 0 at
// both ends and rises to 0.03..0.06 at two random points, one in 0.2..0.5, one in 0.6..0.8.
TEST_F(FlyingCoin, SwaysToTheSideOfItsStartAlongANewCurveEachFlight) {
  struct Case {
    float startX;
    float side;
  } cases[] = {{0, 1}, {0.7f, 1}, {-0.01f, -1}};
  for (const auto& c : cases) {
    CoinMove& coin = Take();
    coin.Init({c.startX, 0.4f, -1}, {0, 0, 0});
    const auto& keys = coin.swayCurve.keys();
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].time, 0);
    EXPECT_EQ(keys[0].value, 0);
    EXPECT_GE(keys[1].time, 0.2f);
    EXPECT_LE(keys[1].time, 0.5f);
    EXPECT_GE(keys[2].time, 0.6f);
    EXPECT_LE(keys[2].time, 0.8f);
    for (int k : {1, 2}) {
      EXPECT_GE(keys[k].value, 0.03f);
      EXPECT_LE(keys[k].value, 0.06f);
    }
    EXPECT_EQ(keys[3].time, 1);
    EXPECT_EQ(keys[3].value, 0);
    float widest = 0;
    for (int frame = 1; frame < 40; ++frame) {
      Step();
      const float x = coin.child->localPosition().x;
      ASSERT_NEAR(x, c.side * coin.swayCurve.evaluate(frame * 1.5f / 60), 1e-4f) << c.startX << " frame " << frame;
      widest = std::max(widest, x * c.side);
    }
    EXPECT_GT(widest, 0.025f) << c.startX;
  }
}

TEST_F(FlyingCoin, SpinsThirtyDegreesAFrameAndShrinksToItsTargetScale) {
  CoinMove& coin = Take();
  coin.Init({0, 0.4f, -1}, {0, 0, 0});
  const float yaw = YawAboutUp(coin.child->localRotation());
  Step();
  EXPECT_NEAR(Turned(yaw, YawAboutUp(coin.child->localRotation())), 30, 1e-3f);
  Step(19);  // 20/60 s: progress 0.5
  EXPECT_NEAR(coin.child->localScale().x, 1 + (coin.targetScale.x - 1) * 0.5f, 1e-3f);
}

// With 1/64 s frames (exact in binary) progress passes 1 in the 43rd frame (2/3 s is 42.7).
TEST_F(FlyingCoin, ArrivesInTwoThirdsOfASecondAndPaysOneCoinOnce) {
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) world->frame(1.0f / 64);
  };
  const int coins = PlayerData::Instance().GetCoins();
  CoinMove& coin = Take();
  coin.Init({0, 0.4f, -1}, {0, 0, 0});
  frames(42);
  EXPECT_EQ(PlayerData::Instance().GetCoins(), coins);
  EXPECT_TRUE(coin.gameObject().activeSelf());
  frames(1);
  EXPECT_EQ(PlayerData::Instance().GetCoins(), coins + 1);
  EXPECT_FALSE(coin.gameObject().activeSelf()) << "back in its pool";
  frames(64);
  EXPECT_EQ(PlayerData::Instance().GetCoins(), coins + 1);
}

TEST_F(FlyingCoin, ACoinOnARingSpinsTwoDegreesAFrame) {
  eng::GameObject* coin = world->instantiate("CoinObj");
  ASSERT_NE(coin->getComponent<CoinAni>(), nullptr);
  Step();
  const float yaw = YawAboutUp(coin->transform().localRotation());
  Step(5);
  EXPECT_NEAR(Turned(yaw, YawAboutUp(coin->transform().localRotation())), 10, 1e-3f);
}

}  // namespace
}  // namespace rf
