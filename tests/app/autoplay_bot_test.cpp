// The bot in a real play scene: it turns away from a wall it stands beside, as the drag allows.
#include "app/autoplay_bot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/ball/ball_controller.h"
#include "game/play/game_play.h"
#include "game/tower/platform_obj.h"
#include "tests/support/game_fixture.h"

namespace rf {
namespace {

float Yaw(glm::vec3 v) { return glm::degrees(std::atan2(v.x, v.z)); }

class Bot : public test::GameFixture {};

TEST_F(Bot, TurnsAwayFromAWallItStandsBeside) {
  StartScene();
  GamePlay* gp = GamePlay::Instance;
  PlatformObj* top = gp->GetTierList().back();
  ASSERT_FALSE(top->pians.empty());
  // The marked spot 60 degrees to one side of the ball (at yaw 180), a wall 5 degrees to the other.
  const float spot = Yaw(top->pians[0]->transform().position());
  gp->Data().rotateTransform->rotate({0, 1, 0}, 120 - spot, eng::Space::World);
  eng::GameObject* wall = world->instantiate(gp->Data().Wall, &top->transform());
  ASSERT_NE(wall, nullptr);
  wall->transform().setPosition({0, top->transform().position().y, 0});
  wall->transform().setEulerAngles({0, 185, 0});
  ASSERT_NEAR(Yaw(gp->GetBallController()->transform().position()), 180, 0.5f);

  app::AutoplayBot bot(*world);
  const std::size_t rings = gp->GetTierList().size();
  bool passed = false;
  for (int frame = 0; frame < 600 && !passed; ++frame) {
    bot.beforeFrame();
    Step();
    passed = gp->GetTierList().size() < rings;
  }
  EXPECT_TRUE(passed) << "the bot never turned the tower to the spot away from the wall";
}

}  // namespace
}  // namespace rf
