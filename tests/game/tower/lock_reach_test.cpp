// Every anchor a lock button may take can be reached beside any wall of the same ring: the
// drag stops the tower with a wall 20 degrees from the ball at most, so a button closer to the
// wall than that must still lie within the ball's reach from there.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics.h"
#include "game/play/game_play.h"
#include "game/scenes/scene_data.h"
#include "game/tower/platform_obj.h"
#include "tests/support/game_fixture.h"

namespace rf {
namespace {

float Yaw(const eng::Transform& t) {
  const glm::vec3 f = t.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

float Apart(float a, float b) {
  const float d = std::fmod(std::abs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}

class LockReach : public test::GameFixture {};

TEST_F(LockReach, EveryButtonAnchorIsReachableBesideTheWalls) {
  StartScene();
  GamePlay* gp = GamePlay::Instance;
  eng::GameObject* button = world->instantiate(gp->Data().AnNui, nullptr);
  ASSERT_NE(button, nullptr);
  const auto* cap = button->getComponentInChildren<eng::CylinderCollider>();
  ASSERT_NE(cap, nullptr);
  const float reach = LoadedSceneData().feel.radius + cap->desc().radius;
  constexpr float kSpotRadius = 1.286f;  // the ball's distance from the axis
  constexpr float kWallStop = 20;        // the snap that keeps a wall at 160 beside the ball at 180
  int checked = 0;
  for (const std::string& variant : gp->Data().gameObjs0) {
    eng::GameObject* o = world->instantiate(variant, gp->Data().rotateTransform);
    auto* ring = o->getComponent<PlatformObj>();
    ASSERT_NE(ring, nullptr) << variant;
    if (!ring->canLock) continue;
    for (eng::Transform* wall : ring->m_WallPoint)
      for (eng::Transform* anchor : ring->SpawnPoints) {
        const float a = Apart(Yaw(*wall), Yaw(*anchor));
        if (a >= kWallStop) continue;
        const float chord = 2 * kSpotRadius * std::sin(glm::radians(kWallStop - a) / 2);
        EXPECT_LT(chord, reach) << variant << ": anchor at " << Yaw(*anchor) << " is " << a
                                << " degrees from the wall at " << Yaw(*wall);
        ++checked;
      }
  }
  EXPECT_GT(checked, 0) << "no anchor stands near a wall: the check saw nothing";
}

}  // namespace
}  // namespace rf
