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

TEST_F(Drag, AReleasedPointerTurnsNothing) {
  Pointer(eng::PointerEvent::Type::Press, 500);
  Step();
  Pointer(eng::PointerEvent::Type::Release, 500);
  Step();
  EXPECT_FALSE(touch->isDown);
  const float before = TowerYaw();
  Pointer(eng::PointerEvent::Type::Move, 515);
  Step(2);
  EXPECT_FLOAT_EQ(TowerYaw(), before);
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

// A wall beside the ball stops a drag towards it; the controller's node snaps instead, so the
// wall ends at 195 (on the left, dragging right) or 160 (on the right, dragging left). At 160
// the wall lies past the 0.4 side ray of a leftward drag, so the next frame turns one step
// towards it and the one after snaps it back: it never reaches the ball.
TEST_F(Drag, AWallBesideTheBallStopsADragTowardsItAndSnapsTheTowerToItsSide) {
  struct Case {
    const char* side;
    float wallYaw;  // world yaw; the ball is at 180
    float step;     // pixels per frame
    float snap;
    bool holds;  // every frame of the drag is stopped
  } cases[] = {{"left", 190, 12, 195, true}, {"right", 170, -12, 160, false}};
  for (const auto& c : cases) {
    SetUp();
    GamePlay& gp = *GamePlay::Instance;
    eng::GameObject* wall = world->instantiate("Wall", gp.Data().rotateTransform);
    wall->transform().setRotation(eng::Transform::fromEuler({0, c.wallYaw, 0}));
    wall->transform().setPosition({0, 0, 0});
    // Hold the ball at the wall's height.
    gp.GetBallController()->m_Rigidbody->setUseGravity(false);
    gp.GetBallController()->m_Rigidbody->setVelocity({0, 0, 0});
    gp.GetBallController()->transform().setPosition({0, 0.8f, -1.286f});
    auto wallYaw = [&] {
      const glm::vec3 f = wall->transform().forward();
      return std::fmod(glm::degrees(std::atan2(f.x, f.z)) + 360, 360.0f);
    };
    float x = 500;
    Pointer(eng::PointerEvent::Type::Press, x);
    Step(2);
    for (int i = 0; i < 4; ++i) {
      const float before = TowerYaw();
      Pointer(eng::PointerEvent::Type::Move, x += c.step);
      Step();
      const bool stopped = TowerYaw() == before;
      if (i == 0 || c.holds) {
        EXPECT_TRUE(stopped) << c.side << " frame " << i;
      }
      if (stopped) {
        EXPECT_NEAR(wallYaw(), c.snap, 0.05f) << c.side << " frame " << i;
      } else {
        EXPECT_NEAR(TowerYaw(), before - c.step * touch->speed, 1e-3f) << c.side << " frame " << i;
      }
      EXPECT_GT(std::abs(wallYaw() - 180), 10) << c.side << " frame " << i;
    }
    const float before = TowerYaw();
    Pointer(eng::PointerEvent::Type::Move, x -= c.step);  // away from the wall: it turns
    Step();
    EXPECT_NEAR(TowerYaw(), before + c.step * touch->speed, 1e-3f) << c.side;
    TearDown();
  }
}

}  // namespace
}  // namespace rf
