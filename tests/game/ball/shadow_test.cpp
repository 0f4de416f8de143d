// The ball's shadow on the real tower: its place and size by the distance below the ball,
// what it does with nothing below, the ball's roll under a drag, and a destroyed ball.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "game/ball/ball_controller.h"
#include "game/ball/ball_shadow.h"
#include "game/ball/touch_rotate.h"
#include "game/play/game_play.h"
#include "tests/game/ball/ball_fixture.h"

namespace rf {
namespace {

class Shadow : public test::BallFixture {
 protected:
  void SetUp() override {
    BallFixture::SetUp();
    if (HasFatalFailure()) return;
    shadow = ball->gameObject().getComponent<BallShadow>();
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(shadow->shadowObject.get(), nullptr);
  }
  eng::Transform& ShadowNode() { return shadow->shadowObject.get()->transform(); }
  // The ring surface straight below (x, z), as the shadow's ray sees it.
  float SurfaceBelow(float x, float z) {
    auto hit = world->system<eng::PhysicsWorld>()->raycast({x, 5, z}, {0, -1, 0}, INFINITY, shadow->m_LayerMask);
    EXPECT_TRUE(hit);
    return hit ? hit->point.y : 0;
  }
  BallShadow* shadow = nullptr;
};

TEST_F(Shadow, SitsOnTheSurfaceBelowAndGrowsFromPointTwoToPointFourOverTwoUnits) {
  const float x = 0, z = -1.286f;
  const float surface = SurfaceBelow(x, z);
  struct Case {
    float height, scale;
  } cases[] = {{0.02f, 0.202f}, {0.5f, 0.25f}, {1, 0.3f}, {1.5f, 0.35f}, {2, 0.4f}, {3.5f, 0.4f}};
  for (const auto& c : cases) {
    ball->transform().setPosition({x, surface + c.height, z});
    shadow->update(1 / 60.f);
    const glm::vec3 at = ShadowNode().position();
    EXPECT_NEAR(at.x, x, 1e-4f) << c.height;
    EXPECT_NEAR(at.y, surface + 0.02f, 1e-4f) << c.height;
    EXPECT_NEAR(at.z, z, 1e-4f) << c.height;
    EXPECT_NEAR(ShadowNode().localScale().x, c.scale, 1e-4f) << c.height;
    EXPECT_NEAR(ShadowNode().localScale().y, c.scale, 1e-4f) << c.height;
    EXPECT_NEAR(ShadowNode().localScale().z, c.scale, 1e-4f) << c.height;
  }
}

TEST_F(Shadow, WithNothingBelowItStaysWhereItWasAndShrinksToPointTwo) {
  const float surface = SurfaceBelow(0, -1.286f);
  ball->transform().setPosition({0, surface + 1.5f, -1.286f});
  shadow->update(1 / 60.f);
  const glm::vec3 last = ShadowNode().position();
  ball->transform().setPosition({40, 3, 40});  // off the tower
  shadow->update(1 / 60.f);
  EXPECT_EQ(ShadowNode().position(), last);
  EXPECT_EQ(ShadowNode().localScale(), glm::vec3(0.2f));
}

// Roll about the ball's own forward axis, from a quaternion change.
float RollDegrees(const glm::quat& from, const glm::quat& to) {
  const glm::quat d = glm::inverse(from) * to;
  return glm::degrees(2 * std::atan2(d.z, d.w));
}

TEST_F(Shadow, ADragRollsTheBallThirtyFiveDegreesPerPixelSecond) {
  struct Case {
    float move, roll;  // pixels this frame; degrees after one 1/60 s frame
  } cases[] = {{10, 10 * 35 / 60.f}, {-6, -6 * 35 / 60.f}, {-45, -20 * 35 / 60.f}};
  float x = 500;
  world->input().push({eng::PointerEvent::Type::Press, {x, 1500}});
  Step();
  for (const auto& c : cases) {
    const glm::quat before = ball->transform().rotation();
    x += c.move;
    world->input().push({eng::PointerEvent::Type::Move, {x, 1500}});
    Step();
    EXPECT_NEAR(RollDegrees(before, ball->transform().rotation()), c.roll, 1e-3f) << c.move;
  }
}

TEST_F(Shadow, ADestroyedBallTakesItsShadowAndNoLongerRolls) {
  TouchRotate* touch = TouchRotate::Instance;
  ASSERT_NE(touch, nullptr);
  auto listed = [&] { return std::count(touch->rotateBalls.begin(), touch->rotateBalls.end(), shadow); };
  ASSERT_EQ(listed(), 1);
  eng::Ref<eng::GameObject> shadowObject = shadow->shadowObject;
  world->destroy(&ball->gameObject());
  Step();
  EXPECT_FALSE(shadowObject.get());
  EXPECT_TRUE(touch->rotateBalls.empty()) << "the caged ball is not listed until its cage shows";
}

}  // namespace
}  // namespace rf
