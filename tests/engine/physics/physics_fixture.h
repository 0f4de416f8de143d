// Shared scaffolding of the physics suites: a world with a PhysicsWorld, builders for balls and
// ring pieces, and a component that records what it is told.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

namespace physics_test {

// Yaw 0 points along +z and yaw 90 along +x, so polar(90, 2, 1) is about (2, 1, 0). The height
// takes no part in the radius.
inline glm::vec3 polar(float yawDeg, float radius, float y) {
  const float r = glm::radians(yawDeg);
  return {std::sin(r) * radius, y, std::cos(r) * radius};
}

// Records contacts and trigger entries, with the frame they came in.
struct Recorder : eng::Component {
  struct Hit {
    eng::Collision c;
    std::uint64_t frame;
  };
  std::vector<Hit> hits;
  std::vector<std::pair<eng::Collider*, std::uint64_t>> triggers;
  std::function<void(const eng::Collision&)> onHit;
  std::function<void(eng::Collider&)> onTrigger;
  // The hit is stored before onHit runs, so a callback that reads hits already finds the current
  // contact there. An unset onHit is skipped, since calling an empty std::function throws.
  void onCollisionStart(const eng::Collision& c) override {
    hits.push_back({c, world().time().frameCount});
    if (onHit) onHit(c);
  }
  void onTriggerEnter(eng::Collider& t) override {
    triggers.push_back({&t, world().time().frameCount});
    if (onTrigger) onTrigger(t);
  }
};

struct PhysicsFixture : ::testing::Test {
  eng::World world;
  // The world owns the system. This member must stay declared after world, because its initialiser
  // calls into it.
  eng::PhysicsWorld& physics = world.addSystem(std::make_unique<eng::PhysicsWorld>());

  static constexpr float kDt = 1.0f / 60.0f;
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.frame(kDt);
  }

  // Position and yaw are local to the parent, and are world values when there is none.
  eng::GameObject& node(const std::string& name, eng::Transform* parent = nullptr, glm::vec3 pos = glm::vec3(0),
                        float yaw = 0) {
    eng::GameObject& o = world.createObject(name, parent);
    o.transform().setLocalPosition(pos);
    o.transform().setLocalEulerAngles({0, yaw, 0});
    return o;
  }

  // With the default radius, a ball at rest on a ring at y 0 has its centre at 0.05 + 0.1 = 0.15.
  eng::GameObject& ball(glm::vec3 pos, float radius = 0.1f, eng::RigidBodyDesc body = {}) {
    eng::GameObject& o = node("Ball", nullptr, pos);
    o.setTag("Player");
    o.addComponent<eng::RigidBody>(body);
    o.addComponent<eng::SphereCollider>(eng::SphereColliderDesc{.radius = radius});
    return o;
  }

  eng::GameObject& piece(eng::Transform* parent, const eng::ArcColliderDesc& d, const std::string& tag = "Platform") {
    eng::GameObject& o = node(tag, parent);
    o.setTag(tag);
    o.addComponent<eng::ArcCollider>(d);
    return o;
  }

  // A ring of `count` equal pieces starting at `startYaw`, leaving out the indices in `gaps`.
  eng::GameObject& ring(eng::Transform* parent, float y, float startYaw, int count = 8, std::vector<int> gaps = {}) {
    eng::GameObject& r = node("Ring", parent, {0, y, 0});
    const float span = 360.0f / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
      // A left-out piece keeps its slot, so the others do not shift: with 8 pieces from yaw 0, gap
      // 2 opens yaw 90 to 135.
      if (std::find(gaps.begin(), gaps.end(), i) != gaps.end()) continue;
      // Start angles are not wrapped here: startYaw 350 with i = 7 passes 350 + 315 = 665 to the
      // collider.
      piece(&r.transform(), {.innerRadius = 0.3f,
                             .outerRadius = 1.8f,
                             .startAngle = startYaw + span * static_cast<float>(i),
                             .span = span,
                             .thickness = 0.1f});
    }
    return r;
  }
};

}  // namespace physics_test
