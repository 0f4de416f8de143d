// The tower drawn as the game draws it looks the same as with every ring piece whole, from the
// play camera, across ring mixes and turns.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/platform/glfw/glfw_platform.h"
#include "engine/platform/glfw/virtual_display.h"
#include "engine/render/mesh_merge.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/player_data.h"
#include "game/play/game_play.h"
#include "game/tower/ambient_color_set.h"
#include "game/tower/platform_obj.h"
#include "tests/support/game_fixture.h"
#include "tests/support/gl_driver.h"

namespace rf {
namespace {

// What the play camera sees must not change for the faces left out: the level drawn as the
// game draws it against the same level with every piece whole.
struct Layout {
  int level;
  std::uint64_t seed;
};

// A level with every ring turned to `yaw`.
struct Column {
  int level;
  float yaw;
};

// Pixels of `a` and `b` that differ by more than rounding.
int Differing(const eng::Image& a, const eng::Image& b) {
  int differ = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a.rgba[i + c] - b.rgba[i + c]));
    if (d > 24) ++differ;
  }
  return differ;
}

class OnScreenTower : public test::GameFixture {
 protected:
  static void SetUpTestSuite() {
    if (!eng::VirtualDisplay::available()) return;
    rf::test::KeepGlDriverLoaded();
    std::string error;
    display = eng::VirtualDisplay::start(1280, 1024, &error);
    if (!display) ADD_FAILURE() << error;
  }
  static void TearDownTestSuite() { display.reset(); }
  void SetUp() override {
    GameFixture::SetUp();
    if (!eng::VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    ASSERT_TRUE(display);
  }
  void TearDown() override {
    platform.reset();
    GameFixture::TearDown();
  }
  void StartLevel(int level) {
    PlayerData::Instance().SetCurrentLevel(level);
    StartScene("Level");
    // Which faces are drawn shows most through a thin glass: what a left-out face would have
    // covered shows through it. (The shipped glass is denser; through it the whole pieces'
    // own bottoms and inner walls, which the game never draws, would tell the two apart.)
    if (const AmbientColorSet* theme = GamePlay::Instance->GetCurrentBgAndColor())
      for (const eng::MaterialPtr& glass : {theme->toumingyuanhuan, theme->toumingyuanhuanFar})
        if (glass) glass->color.a = 0.5f;
  }
  const std::vector<PlatformObj*>& Tiers() { return GamePlay::Instance->GetTierList(); }
  // A window onto the world, and its first frame as the game draws it.
  eng::Image OpenAndDraw() {
    std::string error;
    platform = eng::GlfwPlatform::create({.vsync = false, .limitFrameRate = false}, *world, &error);
    if (!platform) {
      ADD_FAILURE() << error;
      return {};
    }
    platform->frame();
    return platform->captureFrame();
  }
  // The same level with every piece whole, as a tower that left nothing out would look.
  eng::Image CaptureWhole() {
    for (PlatformObj* ring : Tiers()) {
      ring->ShowFaces(RingFaces::Standing);
      for (RingPiece& p : ring->pieces) p.renderer->setMesh(p.whole);
      ring->poleParts[0]->setMesh(ring->poleCapped);
    }
    return platform->captureFrame();
  }
  // The deep rings' joined meshes as they were before sorting by yaw: every stretch drawn, and
  // each pole part whole.
  eng::Image CaptureJoinedUnsorted() {
    for (PlatformObj* ring : Tiers()) {
      if (!ring->joinedSolid && !ring->joinedGlass) continue;
      const glm::mat4 toRing = glm::inverse(ring->transform().localToWorld());
      std::vector<eng::MeshPart> solid, see;
      for (const RingPiece& p : ring->pieces)
        (p.glass ? see : solid).push_back({p.underDeep.get(), toRing * p.renderer->transform().localToWorld()});
      for (eng::MeshRenderer* pole : ring->poleParts)
        solid.push_back({pole == ring->poleParts[0] ? ring->poleUncapped.get() : pole->mesh().get(),
                         toRing * pole->transform().localToWorld()});
      if (ring->joinedSolid) ring->joinedSolid->setMesh(std::make_shared<const eng::Mesh>(eng::mergeMeshes(solid)));
      if (ring->joinedGlass) ring->joinedGlass->setMesh(std::make_shared<const eng::Mesh>(eng::mergeMeshes(see)));
    }
    return platform->captureFrame();
  }
  static inline std::unique_ptr<eng::VirtualDisplay> display;
  std::unique_ptr<eng::GlfwPlatform> platform;
};

class TowerFacesOnScreen : public OnScreenTower, public ::testing::WithParamInterface<Layout> {};

TEST_P(TowerFacesOnScreen, LooksTheSameAsWholePieces) {
  StartLevel(GetParam().level);
  // Another draw of ring variants and turns.
  world->random().reseed(GetParam().seed);
  ASSERT_TRUE(world->loadSceneNow("Level"));
  Step();
  const eng::Image drawn = OpenAndDraw();
  ASSERT_TRUE(platform);
  const eng::Image whole = CaptureWhole();
  ASSERT_EQ(drawn.rgba.size(), whole.rgba.size());
  // A few pixels along shared edges may round the other way.
  EXPECT_LT(Differing(drawn, whole), 30) << "of " << drawn.rgba.size() / 4 << " pixels";
}

// Every ring turned alike, so their glass stacks into one column the camera looks down into
// (down to the pole) from yaws all round: the deep rings, drawn only where they face the camera
// and with their pole only behind glass, must look as they do drawn whole round. (Against every
// piece whole the glass differs here: whole glass pieces add their bottoms and inner walls to
// what a view down the column sees through, and a joined ring blends its glass in one draw.)
class GlassColumnOnScreen : public OnScreenTower, public ::testing::WithParamInterface<Column> {};

TEST_P(GlassColumnOnScreen, LooksTheSameDrawnWholeRound) {
  StartLevel(GetParam().level);
  const float yaw = GetParam().yaw;
  // The faces are worked out again for the turned rings, as the level's build does.
  for (PlatformObj* ring : Tiers()) {
    for (eng::MeshRenderer** joined : {&ring->joinedSolid, &ring->joinedGlass})
      if (*joined) world->destroy(&(*joined)->gameObject()), *joined = nullptr;
    ring->transform().setLocalEulerAngles({0, yaw, 0});
  }
  for (std::size_t i = 0; i + 1 < Tiers().size(); ++i) {
    Tiers()[i]->PrepareCovered(*Tiers()[i + 1], i + 2 < Tiers().size() ? Tiers()[i + 2] : nullptr);
    Tiers()[i]->ShowFaces(RingFaces::UnderDeep);
  }
  GamePlay::Instance->RefreshRingFaces();
  Step();
  const eng::Image drawn = OpenAndDraw();
  ASSERT_TRUE(platform);
  const eng::Image wholeRound = CaptureJoinedUnsorted();
  EXPECT_LT(Differing(drawn, wholeRound), 30) << "of " << drawn.rgba.size() / 4 << " pixels";
}

// The sectors of deep rings the rings above hide are left out: with them drawn the picture is
// the same, and fewer triangles go to be drawn without them. Levels and seeds give other ring
// mixes, the yaws other views round them (each ring keeps its own turn within the tower).
struct Hidden {
  int level;
  std::uint64_t seed;
  float towerYaw;
};

class HiddenSectorsOnScreen : public OnScreenTower, public ::testing::WithParamInterface<Hidden> {};

TEST_P(HiddenSectorsOnScreen, LeftOutWithNothingSeenMissing) {
  StartLevel(GetParam().level);
  world->random().reseed(GetParam().seed);
  ASSERT_TRUE(world->loadSceneNow("Level"));
  Step();
  eng::Transform* tower = GamePlay::Instance->Data().rotateTransform;
  ASSERT_NE(tower, nullptr);
  tower->setLocalEulerAngles({0, GetParam().towerYaw, 0});
  const eng::Image culled = OpenAndDraw();
  ASSERT_TRUE(platform);
  const int culledTriangles = platform->renderer().lastStats().triangles;
  platform->renderer().setSectorOcclusion(false);
  const eng::Image all = platform->captureFrame();
  const int allTriangles = platform->renderer().lastStats().triangles;
  ASSERT_EQ(culled.rgba.size(), all.rgba.size());
  EXPECT_LT(Differing(culled, all), 4) << "of " << culled.rgba.size() / 4 << " pixels";
  EXPECT_LT(culledTriangles, allTriangles - 200)
      << "the rings above hide some of the deep rings' sectors: " << culledTriangles << " of " << allTriangles;
}

INSTANTIATE_TEST_SUITE_P(Towers, HiddenSectorsOnScreen,
                         ::testing::Values(Hidden{1, 1, 0}, Hidden{17, 2, 40}, Hidden{42, 3, 135}, Hidden{120, 4, 250},
                                           Hidden{30, 5, 310}),
                         [](const auto& info) {
                           return "level" + std::to_string(info.param.level) + "Seed" +
                                  std::to_string(info.param.seed) + "Yaw" +
                                  std::to_string(static_cast<int>(info.param.towerYaw));
                         });

// Level 1 has the fewest rings in the way of the view.
INSTANTIATE_TEST_SUITE_P(Yaws, GlassColumnOnScreen,
                         ::testing::Values(Column{1, 0}, Column{1, 90}, Column{1, 150}, Column{1, 180}, Column{1, 210},
                                           Column{1, 270}, Column{30, 180}),
                         [](const auto& info) {
                           return "level" + std::to_string(info.param.level) + "Yaw" +
                                  std::to_string(static_cast<int>(info.param.yaw));
                         });

// Different ring mixes, turns and decorations.
INSTANTIATE_TEST_SUITE_P(Levels, TowerFacesOnScreen,
                         ::testing::Values(Layout{1, 1}, Layout{17, 2}, Layout{42, 3}, Layout{120, 4}),
                         [](const auto& info) {
                           return "level" + std::to_string(info.param.level) + "Seed" + std::to_string(info.param.seed);
                         });

}  // namespace
}  // namespace rf
