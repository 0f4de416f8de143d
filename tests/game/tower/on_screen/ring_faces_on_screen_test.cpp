// The tower drawn as the game draws it looks the same as with every ring piece whole, from the
// play camera, across ring mixes and turns.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/platform/glfw/glfw_platform.h"
#include "engine/platform/glfw/virtual_display.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/player_data.h"
#include "game/play/game_play.h"
#include "game/tower/platform_obj.h"
#include "tests/support/game_fixture.h"

namespace rf {
namespace {

// What the play camera sees must not change for the faces left out: the level drawn as the
// game draws it against the same level with every piece whole.
struct Layout {
  int level;
  std::uint64_t seed;
};

class TowerFacesOnScreen : public test::GameFixture, public ::testing::WithParamInterface<Layout> {
 protected:
  static void SetUpTestSuite() {
    if (!eng::VirtualDisplay::available()) return;
    std::string error;
    display = eng::VirtualDisplay::start(1280, 1024, &error);
    if (!display) ADD_FAILURE() << error;
  }
  static void TearDownTestSuite() { display.reset(); }
  void TearDown() override {
    platform.reset();
    GameFixture::TearDown();
  }
  std::vector<PlatformObj*>& Tiers() { return GamePlay::Instance->m_tierList; }
  static inline std::unique_ptr<eng::VirtualDisplay> display;
  std::unique_ptr<eng::GlfwPlatform> platform;
};

TEST_P(TowerFacesOnScreen, LooksTheSameAsWholePieces) {
  if (!eng::VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
  ASSERT_TRUE(display);
  PlayerData::Instance().SetCurrentLevel(GetParam().level);
  StartScene("Level");
  // Another draw of ring variants and turns.
  world->random().reseed(GetParam().seed);
  ASSERT_TRUE(world->loadSceneNow("Level"));
  Step();
  std::string error;
  platform = eng::GlfwPlatform::create({.vsync = false, .limitFrameRate = false}, *world, &error);
  ASSERT_TRUE(platform) << error;
  platform->frame();
  const eng::Image drawn = platform->captureFrame();
  for (PlatformObj* ring : Tiers()) {
    ring->ShowFaces(RingFaces::Standing);
    for (RingPiece& p : ring->pieces) p.renderer->setMesh(p.whole);
    ring->poleParts[0]->setMesh(ring->poleCapped);
  }
  const eng::Image whole = platform->captureFrame();
  ASSERT_EQ(drawn.rgba.size(), whole.rgba.size());
  int differ = 0;
  for (std::size_t i = 0; i < drawn.rgba.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(drawn.rgba[i + c] - whole.rgba[i + c]));
    if (d > 24) ++differ;
  }
  // A few pixels along shared edges may round the other way.
  EXPECT_LT(differ, 30) << "of " << drawn.rgba.size() / 4 << " pixels";
}

// Different ring mixes, turns and decorations.
INSTANTIATE_TEST_SUITE_P(Levels, TowerFacesOnScreen,
                         ::testing::Values(Layout{1, 1}, Layout{17, 2}, Layout{42, 3}, Layout{120, 4}));

}  // namespace
}  // namespace rf
