// Every phone from 3:4 to 9:21 sees the whole top ring, as wide on its screen as on 9:16, and
// the HUD's top bar inside its window; a window wider than 3:4 (a tablet or a phone turned on
// its side) sees the tower as a 3:4 screen of its height does, with sky at the sides.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "game/play/game_play.h"
#include "game/scenes/ring_pieces.h"
#include "game/tower/platform_obj.h"
#include "game/ui/game_view.h"
#include "tests/support/game_fixture.h"

namespace rf {
namespace {

struct Screen {
  const char* name;
  glm::vec2 pixels;
};

// Left and right of the top ring's rim on screen, in window pixels.
glm::vec2 RingSpanPixels(eng::World& world) {
  const glm::vec2 window = world.input().windowSize();
  eng::Camera* cam = eng::Camera::main(world);
  const glm::vec3 centre = GamePlay::Instance->GetTierList().back()->transform().position();
  const float r = RingGeometry{}.outerRadius;
  glm::vec2 span{1e9f, -1e9f};
  for (int deg = 0; deg < 360; deg += 5) {
    const float a = glm::radians(static_cast<float>(deg));
    const glm::vec3 s = cam->worldToScreen(centre + glm::vec3(std::sin(a) * r, 0, std::cos(a) * r), window);
    span = {std::min(span.x, s.x), std::max(span.y, s.x)};
  }
  return span;
}

// The ball's spawn, in window pixels from the top.
float SpawnPixels(eng::World& world) {
  return eng::Camera::main(world)->worldToScreen({0, 1.99f, -1.286f}, world.input().windowSize()).y;
}

class Framing : public test::GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  // As shares of the window's width.
  glm::vec2 RingSpan() { return RingSpanPixels(*world) / world->input().windowSize().x; }
  // As a share of the window's height from the top.
  float SpawnHeight() { return SpawnPixels(*world) / world->input().windowSize().y; }
};

TEST_P(Framing, TheTopRingFitsTheWidthAndTheTopBarStaysOnScreen) {
  StartScene();
  const glm::vec2 reference = RingSpan();  // 9:16, as the scene was made for
  const float spawn = SpawnHeight();
  world->input().setWindowSize(GetParam().pixels);
  Step(2);
  const glm::vec2 span = RingSpan();
  EXPECT_GT(span.x, 0.03f) << "the left of the ring is on screen";
  EXPECT_LT(span.y, 0.97f) << "the right of the ring is on screen";
  EXPECT_NEAR(span.y - span.x, reference.y - reference.x, 0.02f) << "as wide as on 9:16";
  EXPECT_NEAR(SpawnHeight(), spawn, 0.01f) << "the ball starts as high on the screen, clear of the HUD";

  GameView* view = GamePlay::Instance->GetGameView();
  ASSERT_NE(view, nullptr);
  for (eng::ui::UiRect* r : {&view->btnOpenExit->rect(), &view->txtCoins->rect(), &view->imgProgress->rect()}) {
    const eng::ui::Rect s = r->screenRect();
    EXPECT_GE(s.min.x, 0.0f) << r->gameObject().name();
    EXPECT_GE(s.min.y, 0.0f) << r->gameObject().name();
    EXPECT_LE(s.max.x, GetParam().pixels.x) << r->gameObject().name();
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, Framing,
                         ::testing::Values(Screen{"3x4", {768, 1024}}, Screen{"9x16", {1080, 1920}},
                                           Screen{"9x19_5", {1080, 2340}}, Screen{"9x20", {1080, 2400}},
                                           Screen{"9x21", {1080, 2520}}, Screen{"small9x20", {540, 1200}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Held to the window's width there, the ring would fill a landscape window several times over
// in height and the ball would drop out of the picture below.
class WideFraming : public Framing {};

TEST_P(WideFraming, TheTowerKeepsItsThreeByFourSizeAndTheBallItsHeight) {
  StartScene();
  const float spawn = SpawnHeight();
  const glm::vec2 tablet{768, 1024};
  world->input().setWindowSize(tablet);
  Step(2);
  const glm::vec2 upright = RingSpan();
  const float uprightWidth = (upright.y - upright.x) * tablet.x / tablet.y;  // in window heights
  const glm::vec2 pixels = GetParam().pixels;
  world->input().setWindowSize(pixels);
  Step(2);
  const glm::vec2 span = RingSpan();
  EXPECT_NEAR((span.y - span.x) * pixels.x / pixels.y, uprightWidth, 0.02f) << "as big as on 3:4";
  EXPECT_NEAR(span.x + span.y, 1.0f, 0.02f) << "in the middle";
  EXPECT_NEAR(SpawnHeight(), spawn, 0.01f) << "the ball starts as high on the screen";
}

INSTANTIATE_TEST_SUITE_P(Wide, WideFraming,
                         ::testing::Values(Screen{"1x1", {1024, 1024}}, Screen{"4x3", {1024, 768}},
                                           Screen{"16x10", {1280, 800}}, Screen{"21x9", {2520, 1080}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Cutout {
  const char* name;
  glm::vec2 pixels;
  eng::Insets insets;
};

class SafeFraming : public test::GameFixture, public ::testing::WithParamInterface<Cutout> {};

// A notch or system bars take the edges of the window: the tower and the ball's spawn sit in
// what is left as they sit in a window of that size, clear of the HUD that moved there too.
TEST_P(SafeFraming, TheTowerSitsInTheSafeAreaAsInAWindowOfItsSize) {
  StartScene();
  const Cutout& c = GetParam();
  const eng::Insets in = eng::fitInsets(c.insets, c.pixels);
  const glm::vec2 safe = c.pixels - glm::vec2(in.left + in.right, in.top + in.bottom);
  world->input().setWindowSize(safe);
  Step(2);
  const glm::vec2 wantSpan = RingSpanPixels(*world);
  const float wantSpawn = SpawnPixels(*world);

  world->input().setWindowSize(c.pixels);
  world->input().setSafeInsets(c.insets);
  Step(2);
  const glm::vec2 span = RingSpanPixels(*world) - in.left;
  EXPECT_NEAR(span.x, wantSpan.x, 1.0f);
  EXPECT_NEAR(span.y, wantSpan.y, 1.0f);
  EXPECT_NEAR(SpawnPixels(*world) - in.top, wantSpawn, 1.0f);

  // Gone again, the framing is the whole window's.
  world->input().setSafeInsets({});
  Step(2);
  const glm::vec2 whole = RingSpanPixels(*world);
  EXPECT_NEAR(whole.x + whole.y, c.pixels.x, 1.0f) << "in the middle of the window";
}

INSTANTIATE_TEST_SUITE_P(Cutouts, SafeFraming,
                         ::testing::Values(Cutout{"topNotch", {1080, 2400}, {150, 0, 0, 0}},
                                           Cutout{"bottomBar", {1080, 1920}, {0, 0, 102, 0}},
                                           Cutout{"sideCutouts", {1080, 1920}, {0, 132, 63, 132}},
                                           Cutout{"oneSide", {1080, 1920}, {0, 0, 0, 150}},
                                           Cutout{"halfTheWindow", {540, 960}, {480, 0, 0, 0}},
                                           Cutout{"wideSides", {540, 960}, {0, 135, 0, 135}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rf
