// Transforms: world placement through parents, re-parenting, yaw convention, paths.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/core.h"

using namespace eng;

namespace {
void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, PositiveYawTurnsForwardTowardRight) {
  World w;
  auto& o = w.createObject("o");
  o.transform().setLocalEulerAngles({0, 90, 0});
  expectNear(o.transform().forward(), {1, 0, 0});
}

TEST(Transform, ChildFollowsTurningParent) {
  World w;
  auto& tower = w.createObject("tower");
  auto& piece = w.createObject("piece", &tower.transform());
  piece.transform().setLocalPosition({0, 0, 1.286f});
  tower.transform().setLocalEulerAngles({0, 90, 0});
  expectNear(piece.transform().position(), {1.286f, 0, 0});
  tower.transform().setLocalPosition({0, 0.18f, 0});
  expectNear(piece.transform().position(), {1.286f, 0.18f, 0});
}

TEST(Transform, ReparentKeepsWorldOrLocalPlacement) {
  World w;
  auto& a = w.createObject("a");
  auto& b = w.createObject("b");
  a.transform().setLocalPosition({1, 2, 3});
  b.transform().setLocalPosition({-5, 0, 0});
  b.transform().setLocalEulerAngles({0, 180, 0});
  auto& c = w.createObject("c", &a.transform());
  c.transform().setLocalPosition({0, 1, 0});

  c.transform().setParent(&b.transform(), true);
  expectNear(c.transform().position(), {1, 3, 3});

  c.transform().setParent(&a.transform(), false);
  expectNear(c.transform().localPosition(), {-6, 3, -3});  // local kept from b's space
  expectNear(c.transform().position(), {-5, 5, 0});
}

TEST(Transform, EulerRoundTripsAndYawReadsBack) {
  struct Case {
    glm::vec3 euler;
  } cases[] = {{{0, 30, 0}}, {{0, 300, 0}}, {{10, 45, 0}}, {{0, 130, 20}}, {{350, 5, 0}}};
  for (const auto& c : cases) {
    glm::vec3 back = Transform::toEuler(Transform::fromEuler(c.euler));
    const glm::quat q1 = Transform::fromEuler(c.euler), q2 = Transform::fromEuler(back);
    EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-5f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
  }
  EXPECT_NEAR(Transform::toEuler(Transform::fromEuler({0, -60, 0})).y, 300.0f, 1e-3f);
}

TEST(Transform, FindsChildByPathIncludingInactive) {
  World w;
  auto& over = w.createObject("over");
  auto& move = w.createObject("Move", &over.transform());
  auto& ball = w.createObject("Ball3", &move.transform());
  ball.setActive(false);
  EXPECT_EQ(over.transform().find("Move/Ball3"), &ball.transform());
  EXPECT_EQ(over.transform().find("Move/Ball4"), nullptr);
  EXPECT_EQ(over.transform().find("Nope/Ball3"), nullptr);
}

TEST(Transform, RefusesToParentUnderOwnChild) {
  World w;
  auto& a = w.createObject("a");
  auto& b = w.createObject("b", &a.transform());
  a.transform().setParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(b.transform().parent(), &a.transform());
}

namespace {
struct CountingObserver : TransformObserver {
  int changes = 0;
  void transformChanged(Transform&) override { ++changes; }
};
}  // namespace

TEST(Transform, ObserverHearsOwnChangesButNotAnAncestors) {
  World w;
  auto& parent = w.createObject("tower");
  auto& child = w.createObject("ring", &parent.transform());
  CountingObserver seen;
  child.transform().setObserver(&seen);
  parent.transform().setLocalEulerAngles({0, 30, 0});
  EXPECT_EQ(seen.changes, 0);
  child.transform().setLocalPosition({0, 0.18f, 0});
  child.transform().rotate({0, 1, 0}, 5);
  child.transform().setParent(nullptr, true);
  EXPECT_EQ(seen.changes, 3);
}
