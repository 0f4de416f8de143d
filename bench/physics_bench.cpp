// Physics costs: one fixed step of a ball bouncing on a turning tower of ring pieces, and ray
// casts down through it, for a 40-ring and a 1,000-ring tower, and the two steps' ratio. Also
// counts heap allocations per step (there should be none once running).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/paired.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "tests/support/alloc_probe/alloc_probe.h"

namespace {

using namespace eng;

struct Bouncer : Component {
  void onCollisionStart(const Collision&) override {
    auto* b = gameObject().getComponent<RigidBody>();
    b->setVelocity(glm::vec3(0));
    b->addImpulse({0, 5, 0});
  }
};

// The game's tower: rings 0.18 apart under a turning node under a moving controller, eight
// 45-degree pieces a ring (the ring under the ball's path optionally left open).
struct Tower {
  World world;
  PhysicsWorld& physics = world.addSystem(std::make_unique<PhysicsWorld>());
  GameObject& controller = world.createObject("GamePlay");
  GameObject& turner = world.createObject("Rotate", &controller.transform());
  GameObject* ball = nullptr;
  float yaw = 0;

  Tower(int rings, bool openUnderBall) {
    for (int i = 0; i < rings; ++i) {
      GameObject& r = world.createObject("Ring", &turner.transform());
      r.transform().setLocalPosition({0, 0.18f * static_cast<float>(i), 0});
      for (int k = 0; k < 8; ++k) {
        if (openUnderBall && k == 4 && i > 0) continue;  // yaw 180..225, under the ball
        GameObject& p = world.createObject("Piece", &r.transform());
        p.setTag(k == 0 ? "HopPlatform" : "Platform");
        p.addComponent<ArcCollider>(ArcColliderDesc{
            .innerRadius = 0.3f, .outerRadius = 1.8f, .startAngle = 45.0f * static_cast<float>(k), .span = 45});
      }
    }
    const float top = 0.18f * static_cast<float>(rings - 1);
    controller.transform().setPosition({0, -top, 0});
    ball = &world.createObject("Ball");
    // Yaw 200 on the ball's path (radius 1.286): mid-piece, and mid-gap in the open tower.
    ball->transform().setPosition(
        {1.286f * std::sin(glm::radians(200.0f)), 0.4f, 1.286f * std::cos(glm::radians(200.0f))});
    ball->addComponent<RigidBody>();
    ball->addComponent<SphereCollider>(SphereColliderDesc{.radius = 0.1f});
    ball->addComponent<Bouncer>();
  }
  void turn() {
    yaw += 1.3f;
    if (yaw > 360) yaw -= 360;
    turner.transform().setLocalEulerAngles({0, yaw, 0});
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  // The ball's side never opens: it bounces on the top ring while the tower turns.
  Tower t(static_cast<int>(state.range(0)), false);
  for (int i = 0; i < 120; ++i) {  // settle into the bounce
    t.turn();
    t.physics.fixedStep(t.world, 1.0f / 60.0f);
  }
  probe::AllocProbe probe;
  long steps = 0;
  for (auto _ : state) {
    t.turn();
    t.physics.fixedStep(t.world, 1.0f / 60.0f);
    ++steps;
  }
  state.counters["allocs/step"] = static_cast<double>(probe.count()) / static_cast<double>(steps);
  state.counters["colliders"] = static_cast<double>(t.physics.colliderCount());
}
BENCHMARK(BM_PhysicsStep)->ArgName("rings")->Arg(40)->Arg(1000);

// The figure that matters: a step of the 1,000-ring tower against one of the 40-ring tower,
// the two taking turns in one run (goal: ratio_1000_to_40 <= 1.1).
void BM_PhysicsStepRatio(benchmark::State& state) {
  Tower small(40, false), tall(1000, false);
  auto step = [](Tower& t) {
    t.turn();
    t.physics.fixedStep(t.world, 1.0f / 60.0f);
  };
  for (int i = 0; i < 120; ++i) step(small), step(tall);
  bench::Paired pair(50);
  for (auto _ : state) pair.round([&] { step(small); }, [&] { step(tall); });
  pair.report(state, "step_40", "step_1000", "ratio_1000_to_40");
}
BENCHMARK(BM_PhysicsStepRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The core's own share of a step: turning the tower, which leaves the rings' world matrices to
// be recomputed when read, so it costs the same for any height.
void BM_TowerTurnOnly(benchmark::State& state) {
  Tower t(static_cast<int>(state.range(0)), false);
  for (auto _ : state) t.turn();
}
BENCHMARK(BM_TowerTurnOnly)->ArgName("rings")->Arg(40)->Arg(1000);

void BM_RayDown(benchmark::State& state) {
  // From the ball straight down, no length limit, while the tower turns: stops on the top ring.
  Tower t(static_cast<int>(state.range(0)), false);
  for (auto _ : state) {
    t.turn();
    auto hit = t.physics.raycast(t.ball->transform().position(), {0, -1, 0});
    benchmark::DoNotOptimize(hit);
  }
  state.counters["colliders"] = static_cast<double>(t.physics.colliderCount());
}
BENCHMARK(BM_RayDown)->ArgName("rings")->Arg(40)->Arg(1000);

void BM_RayDownThroughOpenTower(benchmark::State& state) {
  // Worst case: every ring but the bottom one is open under the ball, so the ray goes through
  // the whole tower (1024 units, the default mask).
  Tower t(static_cast<int>(state.range(0)), true);
  for (auto _ : state) {
    auto hit = t.physics.raycast(t.ball->transform().position(), {0, -1, 0}, 1024, kDefaultRaycastMask);
    if (!hit) state.SkipWithError("the ray should meet the bottom ring");
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_RayDownThroughOpenTower)->ArgName("rings")->Arg(40)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
