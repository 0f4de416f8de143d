// Triggers: entered once per stay, again after leaving, heard by both sides, never blocking,
// caught even by a fast ball, and safe to destroy from their own callback.
#include "tests/engine/physics/physics_fixture.h"

using namespace eng;
using namespace physics_test;

TEST_F(PhysicsFixture, TriggerEnteredOncePerStayAndAgainAfterLeaving) {
  GameObject& zone = node("Coins", nullptr, {0, 0, 0});
  zone.setTag("Coins");
  auto* zoneCol = zone.addComponent<BoxCollider>(BoxColliderDesc{.size = {1, 1, 1}, .isTrigger = true});
  auto* zoneLog = zone.addComponent<Recorder>();
  GameObject& b = ball({-1, 0, 0}, 0.1f, {.useGravity = false, .velocity = {1.5f, 0, 0}});
  auto* ballLog = b.addComponent<Recorder>();
  auto* body = b.getComponent<RigidBody>();
  step(60);  // crosses into the zone and stays inside for many steps
  ASSERT_EQ(ballLog->triggers.size(), 1u);
  EXPECT_EQ(ballLog->triggers[0].first, zoneCol);
  ASSERT_EQ(zoneLog->triggers.size(), 1u);
  EXPECT_EQ(zoneLog->triggers[0].first, b.getComponent<SphereCollider>());
  EXPECT_NEAR(body->velocity().x, 1.5f, 1e-5f);  // it did not block
  EXPECT_TRUE(ballLog->hits.empty());
  step(30);  // out the far side
  EXPECT_GT(b.transform().position().x, 0.6f);
  body->setVelocity({-1.5f, 0, 0});
  step(30);  // back in
  EXPECT_EQ(ballLog->triggers.size(), 2u);
  EXPECT_EQ(zoneLog->triggers.size(), 2u);
}

TEST_F(PhysicsFixture, FastBallDoesNotSkipAThinTrigger) {
  GameObject& zone = node("ZhangAi", nullptr, {0, 0, 0});
  zone.setTag("ZhangAi");
  zone.addComponent<BoxCollider>(BoxColliderDesc{.size = {1, 0.02f, 1}, .isTrigger = true});
  GameObject& b = ball({0, 1, 0}, 0.05f, {.useGravity = false, .velocity = {0, -40, 0}});
  auto* log = b.addComponent<Recorder>();
  step(10);
  EXPECT_LT(b.transform().position().y, -1);
  EXPECT_EQ(log->triggers.size(), 1u);
}

TEST_F(PhysicsFixture, TriggerDestroyedInItsCallbackIsGoneForGood) {
  GameObject& ringNode = ring(nullptr, 0, 0);
  GameObject& coin = node("Coin", &ringNode.transform(), polar(45, 1.286f, 0.2f));
  coin.setTag("Coins");
  coin.addComponent<SphereCollider>(SphereColliderDesc{.radius = 0.08f, .isTrigger = true});
  GameObject& b = ball(polar(45, 1.286f, 0.6f));
  auto* log = b.addComponent<Recorder>();
  int picked = 0;
  log->onTrigger = [&](Collider& t) {
    if (t.gameObject().compareTag("Coins")) {
      ++picked;
      world.destroy(&t.gameObject());
    }
  };
  step(120);
  EXPECT_EQ(picked, 1);
  EXPECT_EQ(world.find("Coin"), nullptr);
  EXPECT_EQ(log->hits.size(), 2u);  // it still landed on the ring (on a seam: two pieces)
}
