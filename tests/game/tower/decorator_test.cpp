// The ring decorator on a scripted sequence of random draws.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>

#include "game/play/game_play.h"
#include "game/tower/platform_decorator.h"
#include "game/tower/platform_obj.h"
#include "tests/support/game_fixture.h"

namespace rf {
namespace {

// Draws handed out in order; records each (min, max) asked for.
struct Script {
  std::deque<int> values;
  std::vector<std::pair<int, int>> asked;
  int operator()(int min, int max) {
    asked.emplace_back(min, max);
    if (values.empty()) return min;
    int v = values.front();
    values.pop_front();
    return v;
  }
};

float Yaw(const eng::Transform& t) {
  const glm::vec3 p = t.position();
  float y = glm::degrees(std::atan2(p.x, p.z));
  return std::round(y < 0 ? y + 360 : y);
}

class Decorator : public test::GameFixture {
 protected:
  // A fresh ring of `variant` at zero angle, under the tower, at the ball's height.
  PlatformObj& Ring(const std::string& variant) {
    eng::GameObject* o = world->instantiate(variant, GamePlay::Instance->Data().rotateTransform);
    o->transform().setPosition({0, 0, 0});
    o->transform().setRotation({1, 0, 0, 0});
    GamePlay::Instance->Data().rotateTransform->setRotation({1, 0, 0, 0});
    return *o->getComponent<PlatformObj>();
  }
  // Obstacles per anchor yaw.
  static std::map<float, int> Obstacles(PlatformObj& ring) {
    std::map<float, int> out;
    for (auto& d : ring.decorations)
      if (d && d->compareTag("ZhangAi")) out[Yaw(d->transform())]++;
    return out;
  }
  void Decorate(PlatformDecorator& dec, PlatformObj& ring, Script& s) {
    dec.draw = std::ref(s);
    std::vector<eng::Transform*> points = ring.SpawnPoints;
    remaining = points.size();
    dec.Decorate(ring, points, ring.m_WallPoint);
    remaining = points.size();
    left = points;
  }
  std::size_t remaining = 0;
  std::vector<eng::Transform*> left;
};

// Ring_Lock: anchors every 30 degrees at 45..315 (the breakable part spans 330..30); the ball is
// at yaw 180, so 165 and 195 lie under it.
TEST_F(Decorator, ClusterTakesConsecutiveFarAnchorsBetweenGuards) {
  StartScene();
  PlatformObj& ring = Ring("Ring_Lock");
  PlatformDecorator dec(*GamePlay::Instance, 2, 2, false, false, false, false);
  Script s{{2, 1, /*kind*/ 0, /*coins*/ 0}, {}};
  Decorate(dec, ring, s);
  // First cluster: guard 45, obstacles 75 and 105, guard 135. Second starts at the first far
  // anchor left over: guard 225, obstacle 255, guard 285.
  EXPECT_EQ(Obstacles(ring), (std::map<float, int>{{75, 1}, {105, 1}, {255, 1}}));
  // Left: 315 only (165/195 under the ball, the rest used or guards); coins drew 0 -> none.
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(Yaw(*left[0]), 315);
}

TEST_F(Decorator, LongClusterWrapsAroundAndStacksObstacles) {
  StartScene();
  PlatformObj& ring = Ring("Ring_Wide");  // anchors 75..285 (the breakable part spans 320..40)
  PlatformDecorator dec(*GamePlay::Instance, 1, 9, false, false, false, false);
  Script s{{9, 0, 0}, {}};
  Decorate(dec, ring, s);
  int total = 0;
  bool stacked = false;
  for (auto [yaw, n] : Obstacles(ring)) {
    total += n;
    stacked |= n > 1;
  }
  EXPECT_EQ(total, 9);
  EXPECT_TRUE(stacked);
}

TEST_F(Decorator, NoClustersStillDrawsKindLockAndCoins) {
  StartScene();
  PlatformObj& ring = Ring("Ring_Lock");
  PlatformDecorator dec(*GamePlay::Instance, 0, 3, false, false, false, true);
  Script s{{/*kind*/ 1, /*lock*/ 5, /*coins*/ 9, /*n*/ 2, /*k*/ 0, /*k*/ 0}, {}};
  Decorate(dec, ring, s);
  ASSERT_GE(s.asked.size(), 4u);
  EXPECT_EQ(s.asked[0], std::make_pair(0, 3));   // the kind: 3 choices on a lockable ring
  EXPECT_EQ(s.asked[1], std::make_pair(0, 10));  // the lock draw
  EXPECT_EQ(s.asked[2], std::make_pair(0, 10));  // the coin draw
  EXPECT_EQ(s.asked[3], std::make_pair(1, 3));   // one or two coins
  EXPECT_TRUE(ring.locked);
  EXPECT_TRUE(Obstacles(ring).empty());
}

TEST_F(Decorator, LockButtonTakesTheAnchorNearestTheCover) {
  StartScene();
  PlatformObj& ring = Ring("Ring_Lock");
  PlatformDecorator dec(*GamePlay::Instance, 0, 1, false, false, false, true);
  Script s{{0, 5, 0}, {}};
  Decorate(dec, ring, s);
  ASSERT_TRUE(ring.locked);
  // The cover lies over the breakable part at yaw 0; the nearest anchors are 45 and 315 (equal),
  // and the scan keeps the first.
  std::vector<eng::GameObject*> buttons;
  for (eng::Transform* p : ring.SpawnPoints)
    for (eng::Transform* c : p->children())
      if (c->gameObject().name() == "AnNui") buttons.push_back(&c->gameObject());
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(Yaw(*buttons[0]->transform().parent()), 45);
  EXPECT_EQ(remaining, ring.SpawnPoints.size() - 1);
}

TEST_F(Decorator, WallsComeOnlyOnLockableRingsAndNeverUnderTheBall) {
  StartScene();
  {
    PlatformObj& ring = Ring("Ring_Wide");
    PlatformDecorator dec(*GamePlay::Instance, 0, 1, true, true, true, false);
    Script s{{1, 0, 0}, {}};  // kind 1 of 2 on a ring that cannot lock: the rotating wall
    Decorate(dec, ring, s);
    EXPECT_EQ(s.asked[0], std::make_pair(0, 2));
  }
  {
    PlatformObj& ring = Ring("Ring_Gate");  // wall anchors at 90 and 270
    PlatformDecorator dec(*GamePlay::Instance, 0, 1, false, true, false, false);
    Script s{{2, 6, 0}, {}};
    Decorate(dec, ring, s);
    ASSERT_EQ(ring.decorations.size(), 1u);
    EXPECT_EQ(ring.decorations[0]->name(), "Wall");
  }
  {
    PlatformObj& ring = Ring("Ring_Gate");
    ring.transform().setEulerAngles({0, 85, 0});  // a wall anchor now faces the ball (175)
    PlatformDecorator dec(*GamePlay::Instance, 0, 1, false, true, false, false);
    Script s{{2, 6, 0}, {}};
    Decorate(dec, ring, s);
    EXPECT_TRUE(ring.decorations.empty());
  }
}

TEST_F(Decorator, AnchorsAllUnderTheBallStopTheDecorationQuietly) {
  StartScene();
  PlatformObj& ring = Ring("Ring_Lock");
  // Keep only the anchors under the ball.
  std::vector<eng::Transform*> near;
  for (eng::Transform* p : ring.SpawnPoints)
    if (std::abs(Yaw(*p) - 180) <= 30) near.push_back(p);
  ring.SpawnPoints = near;
  auto dec = std::make_unique<PlatformDecorator>(*GamePlay::Instance, 1, 2, false, true, false, false);
  Script s{{1, 0, 0}, {}};
  dec->draw = std::ref(s);
  eng::log::startCapture();
  ring.Spawn(*dec);
  eng::log::stopCapture();
  EXPECT_TRUE(ring.decorations.empty());
  EXPECT_EQ(s.asked.size(), 1u);  // stopped after the cluster size draw
  EXPECT_TRUE(eng::log::capturedContains("ring decoration stopped: no anchor away from the ball"));
  eng::log::clearCapture();
}

}  // namespace
}  // namespace rf
