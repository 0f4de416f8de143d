// Colliders through the life of their objects: moved, turned, reparented, deactivated,
// disabled, destroyed (also from inside callbacks); and the index against a brute-force scan
// while a tower is turned, moved and rebuilt at random.
#include <set>

#include "engine/physics/collider_index.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace eng;
using namespace physics_test;

namespace {
const glm::vec3 kDown(0, -1, 0);
const glm::vec3 kAbove = polar(20, 1.286f, 3);  // above a piece at yaw 0..45
}  // namespace

TEST_F(PhysicsFixture, CollidersFollowMovedTurnedAndReparentedNodes) {
  GameObject& mover = node("Mover");
  GameObject& turner = node("Turner", &mover.transform());
  GameObject& r = node("Ring", &turner.transform(), {0, 0.5f, 0});
  GameObject& p = piece(&r.transform(), {.innerRadius = 0.3f, .outerRadius = 1.8f, .startAngle = 0, .span = 45});
  ASSERT_TRUE(physics.raycast(kAbove, kDown));
  EXPECT_NEAR(physics.raycast(kAbove, kDown)->distance, 3 - 0.55f, 1e-4f);

  mover.transform().setLocalPosition({0, 0.18f, 0});  // the tower rises
  EXPECT_NEAR(physics.raycast(kAbove, kDown)->distance, 3 - 0.73f, 1e-4f);

  turner.transform().setLocalEulerAngles({0, 90, 0});  // the piece now spans yaw 90..135
  EXPECT_FALSE(physics.raycast(kAbove, kDown));
  EXPECT_TRUE(physics.raycast(polar(110, 1.286f, 3), kDown));

  // Reparented keeping its world placement: stays put, then no longer turns with the tower.
  r.transform().setParent(&mover.transform(), true);
  EXPECT_TRUE(physics.raycast(polar(110, 1.286f, 3), kDown));
  turner.transform().setLocalEulerAngles({0, 0, 0});
  EXPECT_TRUE(physics.raycast(polar(110, 1.286f, 3), kDown));
  // Reparented keeping its local placement under a node turned 180.
  GameObject& other = node("Other", nullptr, {0, -1, 0}, 180);
  r.transform().setParent(&other.transform(), false);
  auto hit = physics.raycast(polar(290, 1.286f, 3), kDown);  // yaw 90 kept, under a node at 180
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, p.getComponent<ArcCollider>());
  EXPECT_NEAR(hit->distance, 3 - (-1 + 0.55f), 1e-4f);
  // Moving the piece itself, and scaling it.
  p.transform().setLocalPosition({0, 1, 0});
  EXPECT_NEAR(physics.raycast(polar(290, 1.286f, 3), kDown)->distance, 3 - (-1 + 1.55f), 1e-4f);
  p.transform().setLocalScale({1, 3, 1});
  EXPECT_NEAR(physics.raycast(polar(290, 1.286f, 3), kDown)->distance, 3 - (-1 + 1.65f), 1e-4f);
}

TEST_F(PhysicsFixture, RestingBallRidesARisingRing) {
  GameObject& mover = node("Mover");
  ring(&mover.transform(), 0, 0);
  GameObject& b = ball(polar(20, 1.286f, 0.3f));
  step(60);
  for (int i = 0; i < 8; ++i) {  // 0.18 over eight frames, as the tower rises
    mover.transform().setLocalPosition({0, 0.0225f * (i + 1), 0});
    step();
  }
  step(10);
  EXPECT_NEAR(b.transform().position().y, 0.18f + 0.15f, 3e-3f);
}

TEST_F(PhysicsFixture, ObstacleGrowingOnTheTopRingIsFoundAsItGrows) {
  GameObject& mover = node("Mover");
  GameObject& turner = node("Turner", &mover.transform());
  GameObject* top = nullptr;
  for (int i = 0; i < 5; ++i) top = &ring(&turner.transform(), 0.18f * i, 0);
  const glm::vec3 from = polar(20, 1.0f, 5);
  ASSERT_NEAR(physics.raycast(from, kDown)->distance, 5 - (0.72f + 0.05f), 1e-4f);
  GameObject& spike = node("ZhangAi", &top->transform(), polar(20, 1.0f, 0.05f));
  spike.addComponent<BoxCollider>(BoxColliderDesc{.size = {0.1f, 1, 0.1f}, .center = {0, 0.5f, 0}, .isTrigger = true});
  for (int i = 1; i <= 10; ++i) {
    spike.transform().setLocalScale({1, 0.1f * i, 1});
    turner.transform().setLocalEulerAngles({0, 0.01f * i, 0});
    auto hit = physics.raycast(from, kDown);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->gameObject(), &spike) << "grown " << i;
    EXPECT_NEAR(hit->distance, 5 - (0.77f + 0.1f * i), 1e-3f) << "grown " << i;
    // Sideways, above everything else the tower holds.
    const glm::vec3 side = spike.transform().position() + glm::vec3(-3, 0.05f * i, 0);
    hit = physics.raycast(side, {1, 0, 0});
    ASSERT_TRUE(hit.has_value()) << "grown " << i;
    EXPECT_EQ(&hit->gameObject(), &spike);
  }
}

TEST_F(PhysicsFixture, InactiveObjectsAndDisabledCollidersTakeNoPart) {
  GameObject& r = ring(nullptr, 0, 0);
  Collider* first = r.transform().child(0)->gameObject().getComponent<ArcCollider>();
  ASSERT_TRUE(physics.raycast(kAbove, kDown));
  r.setActive(false);
  EXPECT_FALSE(physics.raycast(kAbove, kDown));
  r.setActive(true);
  EXPECT_EQ(physics.raycast(kAbove, kDown)->collider, first);
  first->setEnabled(false);
  EXPECT_FALSE(physics.raycast(kAbove, kDown));
  first->setEnabled(true);
  EXPECT_EQ(physics.raycast(kAbove, kDown)->collider, first);

  r.setActive(false);
  GameObject& b = ball(polar(20, 1.286f, 0.5f));
  step(30);
  EXPECT_LT(b.transform().position().y, 0);  // fell through the inactive ring
  r.setActive(true);

  // An inactive ball neither moves nor touches anything; back on, it falls again.
  world.destroy(&b);
  GameObject& still = ball(polar(20, 1.286f, 0.5f));
  still.setActive(false);
  step(30);
  EXPECT_EQ(still.transform().position().y, 0.5f);
  still.setActive(true);
  step(60);
  EXPECT_NEAR(still.transform().position().y, 0.15f, 2e-3f);
}

TEST_F(PhysicsFixture, DestroyedObjectsLeaveAtOnce) {
  GameObject& r = ring(nullptr, 0, 0);
  const std::size_t before = physics.colliderCount();
  world.destroy(&r);
  EXPECT_FALSE(physics.raycast(kAbove, kDown));  // destroy asked: already out of queries
  step();
  EXPECT_FALSE(physics.raycast(kAbove, kDown));
  EXPECT_EQ(physics.colliderCount(), before - 8);
}

TEST_F(PhysicsFixture, ChildMovedAwayBeforeItsOldParentIsDestroyedStaysIndexed) {
  GameObject& r = ring(nullptr, 0, 0);
  GameObject& keeper = node("Keeper");
  Transform* moved = r.transform().child(0);
  moved->setParent(&keeper.transform(), true);  // no query in between
  world.destroy(&r);
  step();
  auto hit = physics.raycast(kAbove, kDown);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->transform(), moved);
}

// What a callback does to the world while other contacts of the same step wait their turn.
struct CallbackCase {
  const char* name;
  std::function<void(World&, GameObject& ball, const Collision&)> act;
  int ballHeard;    // contacts the ball is told of in the landing step (two pieces touched)
  int piecesHeard;  // contacts the pieces are told of
};

void PrintTo(const CallbackCase& c, std::ostream* os) { *os << c.name; }

class CallbackSafety : public PhysicsFixture, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(CallbackSafety, LaterContactsOfTheStepSeeTheChange) {
  const CallbackCase& c = GetParam();
  GameObject& r = ring(nullptr, 0, 0);  // a seam at yaw 45: two contacts in one step
  int piecesHeard = 0;
  for (Transform* t : r.transform().children())
    t->gameObject().addComponent<Recorder>()->onHit = [&](const Collision&) { ++piecesHeard; };
  GameObject& b = ball(polar(45, 1.286f, 0.5f));
  int ballHeard = 0;  // counted here: the ball (and its recorder) may be gone afterwards
  b.addComponent<Recorder>()->onHit = [&](const Collision& hit) {
    ++ballHeard;
    c.act(world, b, hit);
  };
  for (int i = 0; i < 60 && ballHeard == 0; ++i) step();
  EXPECT_EQ(ballHeard, c.ballHeard);
  EXPECT_EQ(piecesHeard, c.piecesHeard);
  step(30);  // and the world goes on
}

INSTANTIATE_TEST_SUITE_P(
    Actions, CallbackSafety,
    ::testing::Values(
        CallbackCase{"nothing", [](World&, GameObject&, const Collision&) {}, 2, 2},
        CallbackCase{"destroy the ring hit",
                     [](World& w, GameObject&, const Collision& h) {
                       w.destroy(&h.gameObject->transform().parent()->gameObject());
                     },
                     1, 0},
        CallbackCase{"destroy the piece hit",
                     [](World& w, GameObject&, const Collision& h) { w.destroy(h.gameObject); }, 2, 0},
        CallbackCase{"destroy the ball", [](World& w, GameObject& b, const Collision&) { w.destroy(&b); }, 1, 0},
        CallbackCase{"deactivate the ball", [](World&, GameObject& b, const Collision&) { b.setActive(false); }, 1, 0},
        CallbackCase{"disable the piece hit",
                     [](World&, GameObject&, const Collision& h) { h.other->setEnabled(false); }, 2, 0},
        CallbackCase{"bounce",
                     [](World&, GameObject& b, const Collision&) {
                       b.getComponent<RigidBody>()->setVelocity({0, 3, 0});
                     },
                     2, 2},
        CallbackCase{"reparent the ball and add a collider under it",
                     [](World& w, GameObject& b, const Collision& h) {
                       b.transform().setParent(h.gameObject->transform().parent(), true);
                       GameObject& extra = w.createObject("Extra", &b.transform());
                       extra.addComponent<BoxCollider>(BoxColliderDesc{.size = glm::vec3(0.05f)});
                       extra.transform().setLocalPosition({0, -0.3f, 0});
                     },
                     2, 2}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

namespace {

// Brute force over every collider the test made: the nearest entry of the ray.
std::optional<std::pair<Collider*, float>> bruteRay(const std::vector<Collider*>& all, const glm::vec3& o,
                                                    const glm::vec3& d) {
  std::optional<std::pair<Collider*, float>> best;
  for (Collider* c : all) {
    if (!c->isActiveAndEnabled() || c->gameObject().destroying()) continue;
    const phys::ColliderPose p = phys::makePose(*c);
    const float limit = best ? best->second : INFINITY;
    if (auto h = phys::intersectRay(p.shape, p.toLocal(o), p.toLocalDir(d), limit)) best = std::make_pair(c, h->t);
  }
  return best;
}

struct Collect final : phys::SphereVisitor {
  phys::ColliderIndex& index;
  std::set<Collider*> found;
  explicit Collect(phys::ColliderIndex& i) : index(i) {}
  void collider(int slot) override { found.insert(index.record(slot).collider); }
};

}  // namespace

TEST_F(PhysicsFixture, IndexAgreesWithBruteForceWhileTheTowerChanges) {
  Random rng(1234);
  GameObject& mover = node("Mover");
  GameObject& turner = node("Turner", &mover.transform());
  std::vector<GameObject*> rings;
  std::vector<Collider*> all;
  for (int i = 0; i < 40; ++i) {
    GameObject& r = ring(&turner.transform(), 0.18f * i, 5.0f * rng.range(0, 72), 8, {rng.range(0, 8)});
    rings.push_back(&r);
    for (Transform* t : r.transform().children()) all.push_back(t->gameObject().getComponent<Collider>());
  }
  // A second index over the same colliders, to check what the sphere walk hands out.
  phys::ColliderIndex standalone;
  for (Collider* c : all) standalone.add(*c, nullptr);
  auto changed = [&](Transform& t) {
    physics.transformChanged(t);
    standalone.transformChanged(t);
  };

  int rayHits = 0;
  for (int round = 0; round < 300; ++round) {
    turner.transform().setLocalEulerAngles({0, rng.range(0.0f, 360.0f), 0});
    mover.transform().setLocalPosition({0, rng.range(-1.0f, 1.0f), 0});
    changed(turner.transform());
    changed(mover.transform());
    GameObject& r = *rings[rng.range(0, 40)];
    switch (rng.range(0, 8)) {
      case 0:
        r.transform().setParent(
            r.transform().parent() == &turner.transform() ? &mover.transform() : &turner.transform(), true);
        break;
      case 1:
        r.setActive(!r.activeSelf());
        break;
      case 2:
        r.transform().setLocalEulerAngles({rng.range(-20.0f, 20.0f), rng.range(0.0f, 360.0f), 0});
        break;
      case 3:
        r.transform().setLocalScale(glm::vec3(rng.range(0.5f, 1.5f)));
        break;
      case 4:
        r.transform().setLocalPosition({0, rng.range(-1.0f, 8.0f), 0});
        break;
      case 5: {
        GameObject& deco = node("Deco", &r.transform(), polar(rng.range(0.0f, 360.0f), 1.2f, 0.1f));
        all.push_back(deco.addComponent<BoxCollider>(BoxColliderDesc{.size = glm::vec3(0.1f), .isTrigger = true}));
        standalone.add(*all.back(), nullptr);
        break;
      }
      default:
        break;
    }
    changed(r.transform());
    for (int k = 0; k < 10; ++k) {
      const glm::vec3 o(rng.range(-2.0f, 2.0f), rng.range(-2.0f, 9.0f), rng.range(-2.0f, 2.0f));
      glm::vec3 d =
          k < 4 ? glm::vec3(0, -1, 0)
                : glm::normalize(glm::vec3(rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f)));
      const auto expect = bruteRay(all, o, d);
      const auto got = physics.raycast(o, d, INFINITY, kAllLayers);
      ASSERT_EQ(got.has_value(), expect.has_value()) << "round " << round << " ray " << k;
      if (!got) continue;
      ++rayHits;
      ASSERT_NEAR(got->distance, expect->second, 1e-4f) << "round " << round << " ray " << k;
    }
    // Every collider a swept ball actually touches is among the candidates.
    standalone.sync();
    const glm::vec3 a(rng.range(-1.5f, 1.5f), rng.range(-1.0f, 8.0f), rng.range(-1.5f, 1.5f));
    const glm::vec3 b = a + glm::vec3(0, rng.range(-0.3f, 0.0f), 0);
    Collect collect(standalone);
    standalone.querySweptSphere(a, b, 0.15f, collect);
    for (Collider* c : all) {
      const phys::ColliderPose p = phys::makePose(*c);
      const bool touches = phys::closestSurface(p.shape, p.toLocal(a)).distance < 0.15f ||
                           phys::closestSurface(p.shape, p.toLocal(b)).distance < 0.15f;
      if (touches) {
        ASSERT_TRUE(collect.found.count(c)) << "round " << round;
      }
    }
  }
  EXPECT_GT(rayHits, 500);  // the rays did meet the tower
}

TEST_F(PhysicsFixture, IndexSeesTheBallItMoves) {
  ring(nullptr, 0, 0);
  GameObject& b = ball(polar(20, 1.286f, 0.6f));
  step(60);
  // The ball's own sphere must be where the ball now is: a ray from beside it meets it.
  auto hit = physics.raycast(b.transform().position() + glm::vec3(0, 0, -1), {0, 0, 1}, 2, kAllLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->gameObject(), &b);
}

TEST_F(PhysicsFixture, ASceneBuiltAgainBehavesLikeTheFirst) {
  GameObject* ballObj = nullptr;
  world.registerScene("Level", [&](World& w) {
    GameObject& mover = w.createObject("Mover");
    GameObject& turner = w.createObject("Turner", &mover.transform());
    for (int i = 0; i < 3; ++i) ring(&turner.transform(), 0.18f * i, 0);
    ballObj = &ball(polar(20, 1.286f, 0.9f));
  });
  for (int load = 0; load < 3; ++load) {
    SCOPED_TRACE(testing::Message() << "load " << load);
    if (load == 0) {
      ASSERT_TRUE(world.loadSceneNow("Level"));
    } else {
      world.loadScene("Level");  // at the end of the next frame, as the game does
      step();
    }
    EXPECT_EQ(physics.colliderCount(), 3u * 8 + 1);
    step(90);
    EXPECT_NEAR(ballObj->transform().position().y, 0.36f + 0.15f, 2e-3f);
  }
}
