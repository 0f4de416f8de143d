// The drag input: per-frame clamp, side rays, wall snap, pause.
#include "game/ball/touch_rotate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics.h"
#include "game/ball/ball_controller.h"
#include "game/play/game_play.h"
#include "tests/support/game_fixture.h"

namespace rf {
namespace {

class Drag : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartScene();
    touch = TouchRotate::Instance;
    ASSERT_NE(touch, nullptr);
  }
  float TowerYaw() {
    const glm::vec3 f = touch->target->localRotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
  }
  void Pointer(eng::PointerEvent::Type type, float x) { world->input().push({type, {x, 1500}}); }
  TouchRotate* touch = nullptr;
};

TEST_F(Drag, ThirtyPixelsInOneFrameTurnTwentyTimesTheSpeed) {
  Pointer(eng::PointerEvent::Type::Press, 500);
  Step();
  const float before = TowerYaw();
  Pointer(eng::PointerEvent::Type::Move, 530);
  Step();
  EXPECT_NEAR(before - TowerYaw(), 20 * touch->speed, 1e-3f);
  EXPECT_FLOAT_EQ(touch->rightLeftLineDis, 2.0f);
  Pointer(eng::PointerEvent::Type::Move, 480);  // leftward: the side rays shrink to 0.4
  Step();
  EXPECT_FLOAT_EQ(touch->rightLeftLineDis, 0.4f);
}

TEST_F(Drag, ASecondPressRunsNothingAndKeepsTheLastPointer) {
  int ran = 0;
  touch->fristAction = [&] { ++ran; };
  Pointer(eng::PointerEvent::Type::Press, 500);
  Step();
  EXPECT_EQ(ran, 1);
  touch->OnPointerDown({900, 10});
  EXPECT_EQ(ran, 1);
  EXPECT_FLOAT_EQ(touch->lastPointer.x, 500);
}

TEST_F(Drag, NothingTurnsWhilePaused) {
  Pointer(eng::PointerEvent::Type::Press, 500);
  Step();
  world->time().timeScale = 0;
  const float before = TowerYaw();
  Pointer(eng::PointerEvent::Type::Move, 520);
  Step(3);
  EXPECT_FLOAT_EQ(TowerYaw(), before);
}

TEST_F(Drag, AWallOnTheLeftStopsARightDragAndSnapsTheTowerTheSameWayEachTime) {
  GamePlay& gp = *GamePlay::Instance;
  eng::GameObject* wall = world->instantiate("Wall", gp.m_RotateTransform);
  // World yaw 190: just to the ball's left (the ball is at 180).
  wall->transform().setRotation(eng::Transform::fromEuler({0, 190, 0}));
  wall->transform().setPosition({0, 0, 0});
  // Hold the ball at the wall's height.
  gp.ballController->m_Rigidbody->setUseGravity(false);
  gp.ballController->m_Rigidbody->setVelocity({0, 0, 0});
  gp.ballController->transform().setPosition({0, 0.8f, -1.286f});
  auto wallYaw = [&] {
    const glm::vec3 f = wall->transform().forward();
    return std::fmod(glm::degrees(std::atan2(f.x, f.z)) + 360, 360.0f);
  };
  Pointer(eng::PointerEvent::Type::Press, 500);
  Step(2);
  const float before = TowerYaw();
  for (float x : {512.0f, 524.0f, 536.0f}) {  // rightward drags: the left side matters
    Pointer(eng::PointerEvent::Type::Move, x);
    Step();
    EXPECT_FLOAT_EQ(TowerYaw(), before);
    EXPECT_NEAR(wallYaw(), 195.0f, 0.05f);
  }
}

}  // namespace
}  // namespace rf
