// Position constraints: a body held to a vertical line keeps it against walls sweeping into it,
// edges and impulses, and still rises and falls as before.
#include "tests/engine/physics/physics_fixture.h"

using namespace eng;
using namespace physics_test;

namespace {

constexpr float kPathRadius = 1.286f;
constexpr std::uint8_t kVerticalLine = kFreezePositionX | kFreezePositionZ;

// Bounces on every new contact, the way the game's ball does.
struct Bouncer : Component {
  void onCollisionStart(const Collision&) override {
    auto* b = gameObject().getComponent<RigidBody>();
    b->setVelocity(glm::vec3(0));
    b->addImpulse({0, 5, 0});
  }
};

// A standing slab from the axis outward along its node's +z, as a tower's wall.
GameObject& wall(PhysicsFixture& f, float yaw) {
  GameObject& w = f.node("Wall", nullptr, {0, 0, 0}, yaw);
  w.addComponent<BoxCollider>(BoxColliderDesc{.size = {0.09f, 1.5f, 1.36f}, .center = {0, 0.81f, 1.1f}});
  return w;
}

}  // namespace

TEST_F(PhysicsFixture, WallSweepingPastABallHeldToItsLineLeavesItThere) {
  ring(nullptr, 0, 0);
  GameObject& b = ball(polar(180, kPathRadius, 0.4f), 0.13f, {.constraints = kVerticalLine});
  b.addComponent<Bouncer>();
  auto* seen = b.addComponent<Recorder>();
  const glm::vec3 start = b.transform().position();
  GameObject& w = wall(*this, 150);
  int wallTouches = 0;
  for (int i = 0; i < 60; ++i) {  // 150 -> 210 degrees, one a step, through the ball
    w.transform().rotate({0, 1, 0}, 1, Space::Self);
    step();
    const glm::vec3 p = b.transform().position();
    ASSERT_EQ(p.x, start.x) << "step " << i;
    ASSERT_EQ(p.z, start.z) << "step " << i;
    ASSERT_GT(p.y, 0.06f) << "the ring still carries it, step " << i;
    const RigidBody& body = *b.getComponent<RigidBody>();
    ASSERT_EQ(body.velocity().x, 0);
    ASSERT_EQ(body.velocity().z, 0);
  }
  for (const auto& h : seen->hits) wallTouches += h.c.gameObject == &w;
  EXPECT_GT(wallTouches, 0) << "the sweep is still a contact";
  step(120);  // and it keeps bouncing on the ring
  EXPECT_GT(b.transform().position().y, 0.06f);
}

TEST_F(PhysicsFixture, FreeBallIsPushedAsideByTheSameSweep) {
  // The fixture above shows something only because a free ball is carried off.
  ring(nullptr, 0, 0);
  GameObject& b = ball(polar(180, kPathRadius, 0.4f), 0.13f);
  b.addComponent<Bouncer>();
  const glm::vec3 start = b.transform().position();
  GameObject& w = wall(*this, 150);
  for (int i = 0; i < 60; ++i) {
    w.transform().rotate({0, 1, 0}, 1, Space::Self);
    step();
  }
  const glm::vec3 p = b.transform().position();
  EXPECT_GT(glm::length(glm::vec2(p.x - start.x, p.z - start.z)), 0.1f);
}

TEST_F(PhysicsFixture, BallHeldToItsLineStopsOnAnEdgeInsteadOfSlidingOff) {
  // Falling onto the outer rim of a piece: a free ball is turned outward by the edge's slanted
  // normal; a held one is stopped where it meets the edge and rests there.
  piece(nullptr, {.innerRadius = 0.3f, .outerRadius = 1.2f, .startAngle = 150, .span = 60});
  GameObject& held = ball(polar(180, 1.25f, 0.6f), 0.1f, {.constraints = kVerticalLine});
  GameObject& free = ball(polar(180, 1.25f, 0.6f), 0.1f);
  const glm::vec3 start = held.transform().position();
  step(90);
  const glm::vec3 p = held.transform().position();
  EXPECT_EQ(p.x, start.x);
  EXPECT_EQ(p.z, start.z);
  // Resting where the sphere touches the rim 0.05 inward: 0.05 + sqrt(0.1^2 - 0.05^2) above y 0.
  EXPECT_NEAR(p.y, 0.05f + std::sqrt(0.01f - 0.0025f), 3e-3f);
  EXPECT_LT(free.transform().position().y, -1.0f) << "the free ball rolls off the rim and falls";
}

TEST_F(PhysicsFixture, FrozenAxesTakeNoVelocityFromImpulsesOrSetting) {
  struct Case {
    const char* name;
    std::uint8_t constraints;
    glm::vec3 moves;  // 1 where the body may move
  } cases[] = {
      {"free", kFreeBody, {1, 1, 1}},
      {"vertical line", kVerticalLine, {0, 1, 0}},
      {"level plane", kFreezePositionY, {1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& b = ball({0, 5, 0}, 0.1f, {.constraints = c.constraints});
    auto* body = b.getComponent<RigidBody>();
    body->addImpulse({1, 2, 3});
    EXPECT_EQ(body->velocity(), glm::vec3(1, 2, 3) * c.moves);
    body->setVelocity({4, 5, 6});
    EXPECT_EQ(body->velocity(), glm::vec3(4, 5, 6) * c.moves);
    const glm::vec3 before = b.transform().position();
    step(10);
    const glm::vec3 moved = b.transform().position() - before;
    for (int k = 0; k < 3; ++k) {
      if (c.moves[k] == 0) {
        EXPECT_EQ(moved[k], 0) << "axis " << k;
      }
    }
    // Freezing later also drops the velocity along the newly frozen axes.
    body->setConstraints(kFreezePositionX);
    EXPECT_EQ(body->velocity().x, 0);
    world.destroy(&b);
    step();
  }
}
