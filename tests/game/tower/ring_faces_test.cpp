// Rings in the tower are drawn without the faces nothing sees from the play camera, and get
// them back as soon as something could: when a ring comes to the top, turns, or breaks loose.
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

// Area of the faces that look up: what the camera above pays for.
float TopArea(const eng::Mesh& m) {
  float area = 0;
  const auto& v = m.vertices();
  const auto& ix = m.indices();
  for (std::size_t i = 0; i + 2 < ix.size(); i += 3) {
    const glm::vec3 n = glm::cross(v[ix[i + 1]].position - v[ix[i]].position, v[ix[i + 2]].position - v[ix[i]].position);
    if (n.y > 0.9f * glm::length(n)) area += 0.5f * glm::length(n);
  }
  return area;
}
float TopArea(const RingPiece& p) { return TopArea(*p.renderer->mesh()); }

bool AllStanding(const PlatformObj& ring) {
  for (const RingPiece& p : ring.pieces)
    if (p.renderer->mesh() != p.standing) return false;
  return true;
}

class RingFaces : public test::GameFixture {
 protected:
  GamePlay& Play() { return *GamePlay::Instance; }
  std::vector<PlatformObj*>& Tiers() { return Play().m_tierList; }
};

TEST_F(RingFaces, OnlyTheTopRingStandsWhole) {
  StartScene("Level");
  ASSERT_GE(Tiers().size(), 8u);
  EXPECT_TRUE(AllStanding(*Tiers().back()));
  for (std::size_t i = 0; i + 1 < Tiers().size(); ++i) {
    float drawn = 0, standing = 0;
    for (const RingPiece& p : Tiers()[i]->pieces) {
      drawn += TopArea(p);
      standing += TopArea(*p.standing);
      EXPECT_LE(TopArea(p), TopArea(*p.standing) + 1e-4f);
      EXPECT_LT(p.standing->triangleCount(), p.whole->triangleCount()) << "no inner wall or bottom";
    }
    EXPECT_LT(drawn, standing) << "ring " << i << " keeps all of its top under the ring above";
  }
}

TEST_F(RingFaces, ABrokenRingFliesWholeAndTheNextOneStandsWhole) {
  StartScene("Level");
  PlatformObj* top = Tiers().back();
  PlatformObj* next = Tiers()[Tiers().size() - 2];
  std::vector<RingPiece> flying;
  for (const RingPiece& p : top->pieces)
    if (!p.glass) flying.push_back(p);
  top->Clear();
  Play().NormalUp();
  ASSERT_EQ(Tiers().back(), next);
  EXPECT_TRUE(AllStanding(*next));
  for (const RingPiece& p : flying) EXPECT_EQ(p.renderer->mesh(), p.whole);
}

TEST_F(RingFaces, TurningRingsAndTheRingUnderThemStandWhole) {
  StartScene("Level");
  const std::size_t n = Tiers().size();
  ASSERT_GE(n, 8u);
  // A third perfect pass in a row turns six rings, the one broken among them.
  Play().perfectCombo = 2;
  PlatformObj* top = Tiers().back();
  top->Clear();
  Play().PerfectUp();
  ASSERT_EQ(Tiers().size(), n - 1);
  for (std::size_t i = n - 7; i < n - 1; ++i) EXPECT_TRUE(AllStanding(*Tiers()[i])) << "ring " << i;
  EXPECT_FALSE(AllStanding(*Tiers()[n - 8])) << "the rest still lie under their rings";
}

// What the play camera sees must not change for the faces left out: the level drawn as the
// game draws it against the same level with every piece whole.
struct Layout {
  int level;
  std::uint64_t seed;
};

class RingFacesOnScreen : public RingFaces, public ::testing::WithParamInterface<Layout> {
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
    RingFaces::TearDown();
  }
  static inline std::unique_ptr<eng::VirtualDisplay> display;
  std::unique_ptr<eng::GlfwPlatform> platform;
};

TEST_P(RingFacesOnScreen, LooksTheSameAsWholePieces) {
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
  float topDrawn = 0, topWhole = 0;
  for (PlatformObj* ring : Tiers())
    for (RingPiece& p : ring->pieces) {
      topDrawn += TopArea(p);
      p.renderer->setMesh(p.whole);
      topWhole += TopArea(p);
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
  EXPECT_LT(topDrawn, 0.7f * topWhole);
}

// Different ring mixes, turns and decorations.
INSTANTIATE_TEST_SUITE_P(Levels, RingFacesOnScreen,
                         ::testing::Values(Layout{1, 1}, Layout{17, 2}, Layout{42, 3}, Layout{120, 4}));

}  // namespace
}  // namespace rf
