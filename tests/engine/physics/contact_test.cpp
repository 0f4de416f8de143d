// Dynamic spheres against ring pieces: resting, falling through gaps, landing without passing
// through, contacts reported once per new pair, turning pieces and a repeatable simulation.
#include <cstring>

#include "tests/engine/physics/physics_fixture.h"

using namespace eng;
using namespace physics_test;

namespace {

// Bounces on every new contact, the way the game's ball does.
struct Bouncer : Component {
  float jump = 5;
  int bounces = 0;
  void onCollisionStart(const Collision&) override {
    auto* b = gameObject().getComponent<RigidBody>();
    b->setVelocity(glm::vec3(0));
    b->addImpulse({0, jump, 0});
    ++bounces;
  }
};

constexpr float kPathRadius = 1.286f;
constexpr float kTop = 0.05f;  // top cap of a 0.1-thick piece at y 0

}  // namespace

// Start angles in 15 degree steps; with a 40 degree span, starts from 330 on cross the seam.
class ArcAtEveryAngle : public PhysicsFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ArcAtEveryAngle, BallRestsOnThePieceAndFallsBesideIt) {
  const float start = 15.0f * static_cast<float>(GetParam());
  for (float nodeYaw : {0.0f, 100.0f}) {
    SCOPED_TRACE(testing::Message() << "start " << start << " node yaw " << nodeYaw);
    GameObject& ringNode = node("Ring", nullptr, {0, 0, 0}, nodeYaw);
    piece(&ringNode.transform(), {.innerRadius = 0.3f, .outerRadius = 1.8f, .startAngle = start, .span = 40});
    GameObject& on = ball(polar(nodeYaw + start + 20, kPathRadius, 0.5f));
    GameObject& off = ball(polar(nodeYaw + start - 20, kPathRadius, 0.5f));
    step(90);
    EXPECT_NEAR(on.transform().position().y, kTop + 0.1f, 2e-3f);
    EXPECT_NEAR(on.getComponent<RigidBody>()->velocity().y, 0, 0.2f);
    EXPECT_LT(off.transform().position().y, -1.0f);
    world.destroy(&ringNode);
    world.destroy(&on);
    world.destroy(&off);
    step();
  }
}

INSTANTIATE_TEST_SUITE_P(Yaw, ArcAtEveryAngle, ::testing::Range(0, 24),
                         [](const auto& info) { return "start" + std::to_string(15 * info.param); });

struct LandingCase {
  const char* name;
  float height;  // above the top cap
  float speed;   // initial downward speed, units/s
  float radius;
  float thickness;
};

void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }

class Landing : public PhysicsFixture, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(Landing, StopsOnTopWithoutPassingThrough) {
  const LandingCase& c = GetParam();
  GameObject& ringNode = node("Ring");
  piece(&ringNode.transform(),
        {.innerRadius = 0.3f, .outerRadius = 1.8f, .startAngle = 0, .span = 90, .thickness = c.thickness});
  const float top = c.thickness * 0.5f;
  // Several start heights, so that no lucky spacing of the steps decides the outcome.
  for (int j = 0; j < 12; ++j) {
    const float h = c.height + 0.0371f * static_cast<float>(j);
    GameObject& b = ball(polar(45, kPathRadius, top + c.radius + h), c.radius, {.velocity = {0, -c.speed, 0}});
    float lowest = INFINITY;
    for (int i = 0; i < 150; ++i) {
      step();
      lowest = std::min(lowest, b.transform().position().y);
    }
    EXPECT_GT(lowest, top) << "start " << h << " above";  // the centre never went below the surface
    EXPECT_NEAR(b.transform().position().y, top + c.radius, 2e-3f) << "start " << h << " above";
    world.destroy(&b);
    step();
  }
}

INSTANTIATE_TEST_SUITE_P(Drops, Landing,
                         ::testing::Values(LandingCase{"from 2 units on a thin arc", 2, 0, 0.1f, 0.02f},
                                           LandingCase{"from 2 units, big ball", 2, 0, 0.2f, 0.1f},
                                           LandingCase{"at 10 units/s", 0.5f, 10, 0.1f, 0.1f},
                                           LandingCase{"at 30 units/s on a thin arc", 1, 30, 0.1f, 0.02f},
                                           LandingCase{"at 20 units/s, small ball", 1, 20, 0.05f, 0.1f}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST_F(PhysicsFixture, RestingContactStartsOnceAndBothSidesHearOfIt) {
  GameObject& ringNode = node("Ring");
  GameObject& p = piece(&ringNode.transform(), {.innerRadius = 0.3f, .outerRadius = 1.8f, .startAngle = 0, .span = 90});
  auto* pieceLog = p.addComponent<Recorder>();
  GameObject& b = ball(polar(45, kPathRadius, 0.6f));
  auto* ballLog = b.addComponent<Recorder>();
  step(120);
  ASSERT_EQ(ballLog->hits.size(), 1u);
  ASSERT_EQ(pieceLog->hits.size(), 1u);
  const Collision& mine = ballLog->hits[0].c;
  EXPECT_EQ(mine.other, p.getComponent<ArcCollider>());
  EXPECT_EQ(mine.gameObject, &p);
  EXPECT_EQ(mine.collider, b.getComponent<SphereCollider>());
  EXPECT_NEAR(mine.normal.y, 1, 1e-4f);
  EXPECT_NEAR(mine.point.y, kTop, 1e-4f);
  EXPECT_NEAR(glm::length(glm::vec2(mine.point.x, mine.point.z)), kPathRadius, 1e-3f);
  EXPECT_LT(mine.relativeVelocity.y, -1.0f);  // it was falling when it struck
  const Collision& theirs = pieceLog->hits[0].c;
  EXPECT_EQ(theirs.other, b.getComponent<SphereCollider>());
  EXPECT_EQ(theirs.gameObject, &b);
  EXPECT_EQ(theirs.body, b.getComponent<RigidBody>());
  EXPECT_NEAR(theirs.normal.y, -1, 1e-4f);
  EXPECT_EQ(pieceLog->hits[0].frame, ballLog->hits[0].frame);
}

TEST_F(PhysicsFixture, EveryLandingOfABouncingBallIsANewContact) {
  GameObject& ringNode = node("Ring");
  piece(&ringNode.transform(), {.innerRadius = 0.3f, .outerRadius = 1.8f, .startAngle = 0, .span = 90});
  GameObject& b = ball(polar(45, kPathRadius, 0.6f), 0.1f, {.mass = 2});
  auto* bouncer = b.addComponent<Bouncer>();
  auto* log = b.addComponent<Recorder>();
  float peak = 0;
  for (int i = 0; i < 240; ++i) {
    step();
    if (!log->hits.empty()) peak = std::max(peak, b.transform().position().y);
  }
  // Velocity change = impulse / mass: 5 / 2 up, so each hop peaks v^2 / 2g above the piece.
  const float rise = 2.5f * 2.5f / (2 * 9.81f);
  EXPECT_NEAR(peak, kTop + 0.1f + rise, 0.03f);
  ASSERT_GE(log->hits.size(), 4u);
  EXPECT_EQ(bouncer->bounces, static_cast<int>(log->hits.size()));
  for (std::size_t i = 1; i < log->hits.size(); ++i) EXPECT_GT(log->hits[i].frame - log->hits[i - 1].frame, 20u);
}

TEST_F(PhysicsFixture, TwoPiecesTouchedInOneStepGiveTwoContacts) {
  GameObject& r = ring(nullptr, 0, 0, 8);  // pieces of 45 degrees: a seam at yaw 45
  GameObject& b = ball(polar(45, kPathRadius, 0.5f));
  auto* log = b.addComponent<Recorder>();
  step(60);
  ASSERT_EQ(log->hits.size(), 2u);
  EXPECT_EQ(log->hits[0].frame, log->hits[1].frame);
  EXPECT_NE(log->hits[0].c.other, log->hits[1].c.other);
  for (const auto& h : log->hits) EXPECT_EQ(h.c.gameObject->transform().parent(), &r.transform());
}

TEST_F(PhysicsFixture, BallFallsThroughTheGapOntoTheRingBelow) {
  ring(nullptr, 0.18f, 0, 8, {0});  // gap at yaw 0..45 on the upper ring
  ring(nullptr, 0, 0, 8);           // the lower ring is whole
  GameObject& b = ball(polar(20, kPathRadius, 0.6f));
  step(90);
  EXPECT_NEAR(b.transform().position().y, kTop + 0.1f, 2e-3f);
}

TEST_F(PhysicsFixture, KinematicPieceTurningUnderARestingBall) {
  GameObject& turner = node("Turner");
  GameObject& p = piece(&turner.transform(), {.innerRadius = 0.3f, .outerRadius = 1.8f, .startAngle = 0, .span = 90});
  p.addComponent<RigidBody>(RigidBodyDesc{.type = BodyType::Kinematic});
  GameObject& b = ball(polar(45, kPathRadius, 0.3f));
  step(60);
  ASSERT_NEAR(b.transform().position().y, kTop + 0.1f, 2e-3f);
  const glm::vec3 rest = b.transform().position();
  // Turn the piece away one degree a step: the ball's yaw on it goes 45 -> 0.
  for (int deg = 1; deg <= 38; ++deg) {
    turner.transform().setLocalEulerAngles({0, float(deg), 0});
    step();
    ASSERT_NEAR(b.transform().position().y, rest.y, 2e-3f) << "turned " << deg;
    ASSERT_NEAR(b.transform().position().x, rest.x, 1e-4f) << "nothing moves it sideways";
  }
  for (int deg = 39; deg <= 80; ++deg) {
    turner.transform().setLocalEulerAngles({0, float(deg), 0});
    step();
  }
  EXPECT_LT(b.transform().position().y, -0.5f);  // the gap came under it
}

TEST_F(PhysicsFixture, KinematicBallHangsWithItsCageThenDropsWhenMadeDynamic) {
  ring(nullptr, 0, 0);
  GameObject& cage = node("Cage", nullptr, polar(200, kPathRadius, 1.0f));
  GameObject& caged = ball({0, 0, 0}, 0.1f, {.type = BodyType::Kinematic});
  caged.transform().setParent(&cage.transform(), false);
  auto* body = caged.getComponent<RigidBody>();
  body->addImpulse({0, 5, 0});  // ignored while kinematic
  EXPECT_EQ(body->velocity(), glm::vec3(0));
  // A dynamic ball dropped onto it rests on it: a kinematic sphere blocks like any solid.
  GameObject& other = ball(polar(200, kPathRadius, 1.6f));
  for (int i = 0; i < 60; ++i) {
    cage.transform().setLocalPosition(polar(200, kPathRadius, 1.0f + 0.001f * i));  // the cage moves with the tower
    step();
  }
  EXPECT_NEAR(caged.transform().position().y, 1.059f, 1e-4f);  // carried, not fallen
  EXPECT_NEAR(other.transform().position().y, caged.transform().position().y + 0.2f, 3e-3f);
  body->setKinematic(false);
  step(90);
  EXPECT_NEAR(caged.transform().position().y, kTop + 0.1f, 2e-3f);  // dropped onto the ring
}

namespace {

// A turning tower with a bouncing ball; returns every position of the ball, step by step.
std::vector<glm::vec3> runTower(int steps) {
  World world;
  world.addSystem(std::make_unique<PhysicsWorld>());
  GameObject& mover = world.createObject("Mover");
  GameObject& turner = world.createObject("Turner", &mover.transform());
  for (int i = 0; i < 12; ++i) {
    GameObject& r = world.createObject("Ring", &turner.transform());
    r.transform().setLocalPosition({0, 0.18f * i, 0});
    r.transform().setLocalEulerAngles({0, 37.0f * i, 0});
    for (int k = 0; k < 8; ++k) {
      if (k == i % 8) continue;  // one gap per ring
      GameObject& p = world.createObject("Piece", &r.transform());
      p.setTag(k == 3 ? "HopPlatform" : "Platform");
      p.addComponent<ArcCollider>(
          ArcColliderDesc{.innerRadius = 0.3f, .outerRadius = 1.8f, .startAngle = 45.0f * k, .span = 45});
    }
  }
  GameObject& b = world.createObject("Ball");
  b.transform().setPosition({0, 2.5f, -1.286f});
  b.addComponent<RigidBody>();
  b.addComponent<SphereCollider>(SphereColliderDesc{.radius = 0.1f});
  b.addComponent<Bouncer>()->jump = 4;
  std::vector<glm::vec3> out;
  out.reserve(steps);
  for (int i = 0; i < steps; ++i) {
    turner.transform().setLocalEulerAngles({0, 3.3f * i, 0});
    mover.transform().setLocalPosition({0, -0.002f * i, 0});
    world.frame(1.0f / 60.0f);
    out.push_back(b.transform().position());
  }
  return out;
}

}  // namespace

TEST(PhysicsDeterminism, SameInputsGiveTheSamePositionsBitForBit) {
  const auto a = runTower(600);
  const auto b = runTower(600);
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(glm::vec3)), 0);
  // And the run did something: the ball moved through the tower.
  EXPECT_LT(a.back().y, 2.0f);
}
