// The simulated cutout: strips exactly over the insets, a notch inside the top one, over every
// other canvas, and no press stops at it.
#include "engine/platform/simulated_cutout.h"

#include <gtest/gtest.h>

#include "engine/ui/ui.h"

namespace {

using namespace eng;

void expectRect(const ui::Rect& r, glm::vec4 want, const char* what) {
  EXPECT_NEAR(r.min.x, want.x, 0.01f) << what;
  EXPECT_NEAR(r.min.y, want.y, 0.01f) << what;
  EXPECT_NEAR(r.max.x, want.z, 0.01f) << what;
  EXPECT_NEAR(r.max.y, want.w, 0.01f) << what;
}

TEST(SimulatedCutout, ShadesTheInsetsAndLetsPressesThrough) {
  World world;
  auto& ui = world.addSystem(std::make_unique<ui::UiSystem>(world));
  world.input().setWindowSize({540, 1200});
  world.input().setSafeInsets({90, 0, 60, 30});
  // A full-window button on a canvas of its own, under the cutout.
  GameObject& game = world.createObject("Game");
  game.addComponent<ui::Canvas>()->setSortOrder(10);
  GameObject& button = world.createObject("Button", &game.transform());
  auto* r = button.addComponent<ui::UiRect>();
  r->stretch();
  r->setIgnoreSafeArea(true);
  button.addComponent<ui::Image>();
  button.addComponent<ui::Button>();

  GameObject* cutout = showSimulatedCutout(world, {90, 0, 60, 30});
  ASSERT_NE(cutout, nullptr);
  auto rectOf = [&](const char* path) {
    Transform* t = cutout->transform().find(path);
    return t ? ui.screenRectOf(t->gameObject()) : ui::Rect{};
  };
  expectRect(rectOf("Top"), {0, 0, 540, 90}, "top strip");
  expectRect(rectOf("Bottom"), {0, 1140, 540, 1200}, "bottom strip");
  expectRect(rectOf("Left"), {0, 0, 30, 1200}, "left strip");
  EXPECT_EQ(cutout->transform().find("Right"), nullptr) << "no strip where there is no inset";
  const ui::Rect notch = rectOf("Notch");
  EXPECT_GT(notch.min.x, 0);
  EXPECT_LT(notch.max.x, 540);
  EXPECT_NEAR(ui.screenRectOf(cutout->transform().find("Notch")->gameObject()).center().x, 270, 0.01f);
  // Its lower edge, the part on the window, is the top strip's.
  EXPECT_NEAR(notch.max.y, 90, 0.01f);

  for (glm::vec2 p : {glm::vec2(270, 40), glm::vec2(10, 600), glm::vec2(270, 1180)})
    EXPECT_EQ(ui.receiverAt(p), &button) << "a press at (" << p.x << ", " << p.y << ") reaches the game";

  EXPECT_EQ(showSimulatedCutout(world, {}), nullptr) << "nothing to show without insets";
}

}  // namespace
