// A ring of the real tower: the theme it and the goal ring take, what a turned ring still
// does, its lock, a reward ring's coins, and the flight of its broken pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/ball/ball_controller.h"
#include "game/data/player_data.h"
#include "game/fx/coin_move.h"
#include "game/fx/pool_manager.h"
#include "game/play/game_play.h"
#include "game/tower/ambient_color_set.h"
#include "game/tower/color_set_library.h"
#include "game/tower/last_platform_obj.h"
#include "game/tower/platform_decorator.h"
#include "game/tower/platform_obj.h"
#include "game/tower/zhang_ai_wu_ani.h"
#include "tests/support/game_fixture.h"

namespace rf {
namespace {

class Ring : public test::GameFixture {
 protected:
  GamePlay& gp() { return *GamePlay::Instance; }
  PlatformObj& Top() { return *gp().GetTierList().back(); }
  static float Yaw(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    const float y = glm::degrees(std::atan2(f.x, f.z));
    return y < 0 ? y + 360 : y;
  }
  static int Descendants(const eng::Transform& t) {
    int n = 0;
    for (const eng::Transform* c : t.children()) n += 1 + Descendants(*c);
    return n;
  }
};

TEST_F(Ring, AThemeReachesTheLightsEveryRingAndTheGoalRing) {
  StartScene();
  const int id = gp().GetCurrentBgAndColor() == &ColorSetLibrary::Instance().GetTheme(3) ? 4 : 3;
  const AmbientColorSet& theme = ColorSetLibrary::Instance().GetTheme(id);
  gp().ApplyTheme(id);
  EXPECT_EQ(gp().GetCurrentBgAndColor(), &theme);
  ASSERT_NE(eng::RenderSettings::find(*world), nullptr);
  EXPECT_EQ(eng::RenderSettings::find(*world)->ambientColor, theme.ambientColorSet);
  ASSERT_NE(world->findComponent<eng::DirectionalLight>(), nullptr);
  EXPECT_EQ(world->findComponent<eng::DirectionalLight>()->color, theme.lightColorSet);
  for (PlatformObj* ring : gp().GetTierList()) {
    ASSERT_FALSE(ring->Yuanhuans.empty());
    for (eng::MeshRenderer* r : ring->Yuanhuans) EXPECT_EQ(r->material(), theme.yuanhuan);
    for (eng::MeshRenderer* r : ring->TouMingHuan) EXPECT_EQ(r->material(), theme.toumingyuanhuan);
  }
  LastPlatformObj* goal = gp().GetLastPlatform();
  ASSERT_NE(goal, nullptr);
  ASSERT_FALSE(goal->MeshRenderer.empty());
  ASSERT_FALSE(theme.dibuyuanhuan.empty());
  for (std::size_t i = 0; i < goal->MeshRenderer.size(); ++i)
    EXPECT_EQ(goal->MeshRenderer[i]->material(), theme.dibuyuanhuan[i % theme.dibuyuanhuan.size()]) << i;
}

TEST_F(Ring, ATurnedRingShowsNoSpotsTakesNoDecorationsAndNoLongerFollowsTheDrag) {
  PlayerData::Instance().SetCurrentLevel(8);  // two obstacle groups a ring
  StartScene();
  PlatformObj& ring = *gp().GetTierList()[gp().GetTierList().size() - 2];
  PlatformObj& plain = *gp().GetTierList()[gp().GetTierList().size() - 3];
  ring.Turn();
  ring.SetPian(true);
  for (eng::GameObject* spot : ring.pians) EXPECT_FALSE(spot->activeSelf());
  const int before = Descendants(ring.transform());
  PlatformDecorator decorator(gp(), 2, 1, false, false, false, false);
  ring.Spawn(decorator);
  EXPECT_EQ(Descendants(ring.transform()), before);
  EXPECT_TRUE(ring.decorations.empty());
  plain.Spawn(decorator);  // the same decorator does fill a ring that is not turned
  EXPECT_FALSE(plain.decorations.empty());
  EXPECT_EQ(ring.transform().parent(), &gp().transform());
  const glm::quat r = ring.transform().rotation();
  gp().Data().rotateTransform->rotate({0, 1, 0}, 40, eng::Space::World);
  EXPECT_EQ(ring.transform().rotation(), r);
}

// A turned ring swings to yaw 180 (130 for a reward ring) by an approach of 15 per second.
TEST_F(Ring, ATurnedRingSwingsToItsTurnAngle) {
  struct Case {
    const char* scene;
    float target;
  } cases[] = {{"Level", 180}, {"Reward", 130}};
  for (const auto& c : cases) {
    SetUp();
    StartScene(c.scene);
    gp().GetBallController()->gameObject().setActive(false);  // it would break the ring meanwhile
    PlatformObj& ring = Top();
    // Start well away from the target, so the first frame's share is plain to see.
    ring.transform().setRotation(eng::Transform::fromEuler({0, c.target - 90, 0}));
    ring.Turn();
    Step();
    const float moved = Yaw(ring.transform().rotation()) - (c.target - 90);
    EXPECT_GT(moved, 90 * 0.2f) << c.scene;  // 15/60 of the way, a little more as it is a chord
    EXPECT_LT(moved, 90 * 0.32f) << c.scene;
    Step(120);
    EXPECT_NEAR(Yaw(ring.transform().rotation()), c.target, 0.05f) << c.scene;
    TearDown();
  }
}

TEST_F(Ring, TheLockButtonClearsTheLockOnlyWhereItRemovedSomething) {
  StartScene();
  PlatformObj& ring = Top();
  ring.locked = true;
  ring.decorations.clear();
  ring.OnAnNuiCol();
  EXPECT_TRUE(ring.locked) << "nothing was removed";
  eng::GameObject* cover = world->instantiate("LockedObj", ring.m_locked);
  ring.decorations.emplace_back(cover);
  ring.OnAnNuiCol();
  EXPECT_FALSE(ring.locked);
  EXPECT_TRUE(cover->destroying());
  EXPECT_TRUE(ring.decorations.empty());
}

TEST_F(Ring, ARewardRingPaysItsTwoCoinsOnce) {
  StartScene("Reward");
  PlatformObj& ring = Top();
  ASSERT_TRUE(ring.isReward);
  auto flying = [&] {
    int n = 0;
    if (ObjectPool* pool = PoolManager::Instance().Find("Coins"))
      for (auto& i : pool->PrefabList)
        if (eng::GameObject* o = i.get()) n += o->activeSelf();
    return n;
  };
  ASSERT_EQ(flying(), 0);
  const glm::vec3 mainBall = gp().GetBallController()->transform().position();
  const glm::vec3 secondBall = gp().GetSecondBallBody()->position();
  ring.Clear();
  ring.Clear();
  EXPECT_EQ(flying(), 2) << "one from each ball";
  EXPECT_TRUE(ring.rewardGiven);
  std::vector<glm::vec3> starts;
  for (auto& i : PoolManager::Instance().Find("Coins")->PrefabList)
    if (eng::GameObject* o = i.get(); o && o->activeSelf()) starts.push_back(o->getComponent<CoinMove>()->startPos);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0], mainBall);
  EXPECT_EQ(starts[1], secondBall);
}

// An obstacle grows out of the ring: its height follows its curve at twice the time.
TEST_F(Ring, AnObstacleGrowsByItsCurveAtTwiceTheTime) {
  StartScene();
  eng::GameObject* obstacle = world->instantiate("ZhangAiWu");
  auto* grow = obstacle->getComponent<ZhangAiWuAni>();
  ASSERT_NE(grow, nullptr);
  ASSERT_FALSE(grow->ani.empty());
  const glm::vec3 base = obstacle->transform().localScale();
  for (int frame = 1; frame <= 30; ++frame) {
    Step();
    const glm::vec3 s = obstacle->transform().localScale();
    ASSERT_NEAR(s.y, grow->ani.evaluate(frame * 2 / 60.0f), 1e-4f) << "frame " << frame;
    ASSERT_EQ(s.x, base.x);
    ASSERT_EQ(s.z, base.z);
  }
}

// A broken piece bursts out and up along (0, 0.7, 1) of its own axes at 5 per second for 0.2 s,
// then falls, the speed growing by 2 per second; it is gone 4.2 s after the break.
TEST_F(Ring, BrokenPiecesBurstUpThenFallFasterAndGoAfterFourPointTwoSeconds) {
  StartScene();
  PlatformObj& ring = Top();
  std::vector<eng::Ref<eng::GameObject>> pieces;
  for (eng::MeshRenderer* r : ring.Yuanhuans) pieces.emplace_back(&r->gameObject());
  ASSERT_FALSE(pieces.empty());
  eng::GameObject& piece = *pieces[0].get();
  const float y0 = piece.transform().position().y;
  ring.Clear();
  EXPECT_EQ(piece.transform().parent(), nullptr);
  Step(12);  // 0.2 s
  EXPECT_NEAR(piece.transform().position().y - y0, 0.7f * (5 * 0.2f + 0.2f * 0.2f), 0.02f);
  Step(60);
  const float y1 = piece.transform().position().y;
  Step(60);
  const float y2 = piece.transform().position().y;
  Step(60);
  const float y3 = piece.transform().position().y;
  EXPECT_NEAR(y1 - y2, 5 + (2.2f * 2.2f - 1.2f * 1.2f), 0.1f);  // from 1.2 s to 2.2 s
  EXPECT_NEAR((y2 - y3) - (y1 - y2), 2, 0.05f);
  Step(250 - 192);
  for (auto& p : pieces) EXPECT_TRUE(p.get()) << "still falling at 4.17 s";
  Step(6);
  for (auto& p : pieces) EXPECT_FALSE(p.get()) << "gone by 4.27 s";
}

}  // namespace
}  // namespace rf
