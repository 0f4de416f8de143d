// Every shipped theme as the player sees it: the ring's breakable part, the padlocks on the
// goal ring, the start hint and the broken ball's pieces each stand 3:1 or more apart from what
// they lie on, worked out
// from the theme's materials lit by the play scene's light (the renderer's own lighting model)
// and blended the way the renderer blends.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/transform.h"
#include "engine/render/lighting_model.h"
#include "engine/render/render_settings.h"
#include "game/data/skin_catalog.h"
#include "game/fx/stand_out.h"
#include "game/scenes/palette.h"
#include "game/scenes/scene_data.h"
#include "game/tower/color_set_library.h"
#include "game/ui/hud_style.h"
#include "tests/game/data/data_fixture.h"

namespace {

namespace lt = eng::lighting;
constexpr float kMinimum = 3.0f;

class ThemeContrastTest : public rf_test::GameDataTest {
 protected:
  struct Face {
    const char* name;
    glm::vec3 normal;
  };
  // The top of a ring and its side toward the camera, at the ball's path in front.
  static constexpr Face kFaces[] = {{"top", {0, 1, 0}}, {"side", {0, 0, -1}}};
  static constexpr glm::vec3 kRingPoint{0, 0.06f, -1.286f};

  void SetUp() override {
    GameDataTest::SetUp();
    eng::resources::setAssetRoot(RF_TEST_ASSETS);
    std::string error;
    ASSERT_TRUE(rf::LoadSceneData(&error)) << error;
    ASSERT_TRUE(rf::ColorSetLibrary::Load(&error)) << error;
  }

  static lt::Light lightOf(const rf::AmbientColorSet& theme) {
    const rf::PlaySceneValues& v = rf::LoadedSceneData();
    const glm::vec3 direction = eng::Transform::fromEuler(v.lightEuler) * glm::vec3(0, 0, 1);
    return {.toLight = -direction,
            .color = glm::vec3(theme.lightColorSet) * v.lightIntensity,
            .ambient = glm::vec3(theme.ambientColorSet) * eng::RenderSettings().ambientIntensity};
  }
  static glm::vec3 shade(const rf::AmbientColorSet& theme, const glm::vec4& albedo, const Face& f) {
    const glm::vec3 toCamera = glm::normalize(rf::LoadedSceneData().cameraPosition - kRingPoint);
    return lt::shade(lightOf(theme), glm::vec3(albedo), f.normal, toCamera);
  }
  static std::string where(const rf::AmbientColorSet& theme, const Face& f) { return theme.name + " (" + f.name + ")"; }
  static const std::vector<rf::AmbientColorSet>& themes() { return rf::ColorSetLibrary::Instance().List().list; }
};

TEST_F(ThemeContrastTest, TheBreakablePartStandsApartFromTheSolidRingAndFromTheRingsBelow) {
  ASSERT_EQ(themes().size(), 20u);
  for (const rf::AmbientColorSet& t : themes())
    for (const Face& f : kFaces) {
      const glm::vec4 glass = t.toumingyuanhuan->color;
      ASSERT_TRUE(t.toumingyuanhuan->transparent) << t.name;
      const glm::vec3 solid = shade(t, t.yuanhuan->color, f), glassLit = shade(t, glass, f);
      // Drawn over the ring below: its solid part, or its own breakable part (itself drawn
      // over a solid one).
      const glm::vec3 overSolid = lt::over(glassLit, glass.a, solid);
      const glm::vec3 overGlass = lt::over(glassLit, glass.a, lt::over(glassLit, glass.a, solid));
      EXPECT_GE(lt::contrastRatio(overSolid, solid), kMinimum) << where(t, f);
      EXPECT_GE(lt::contrastRatio(overGlass, solid), kMinimum) << where(t, f);
      // What lies below hardly changes the top ring's part: it reads as its own.
      EXPECT_LT(lt::contrastRatio(overSolid, overGlass), 1.25f) << where(t, f);
    }
}

TEST_F(ThemeContrastTest, PadlocksReadOnEveryColourOfTheGoalRing) {
  for (const rf::AmbientColorSet& t : themes())
    for (const Face& f : kFaces) {
      const glm::vec3 body = shade(t, rf::palette::Padlock()->color, f);
      const glm::vec3 rim = shade(t, rf::palette::PadlockRim()->color, f);
      EXPECT_GE(lt::contrastRatio(body, rim), kMinimum) << where(t, f) << ": the rim outlines the body";
      ASSERT_FALSE(t.dibuyuanhuan.empty());
      for (const eng::MaterialPtr& goal : t.dibuyuanhuan) {
        const glm::vec3 under = shade(t, goal->color, f);
        const float best = std::max(lt::contrastRatio(body, under), lt::contrastRatio(rim, under));
        EXPECT_GE(best, kMinimum) << where(t, f) << " over " << goal->name;
      }
    }
}

TEST_F(ThemeContrastTest, TheStartHintReadsOverTheTowerAndTheBackground) {
  namespace c = rf::hud::color;
  const glm::vec4 plate = c::kScenePlate;
  for (const rf::AmbientColorSet& t : themes()) {
    const Face& top = kFaces[0];
    const glm::vec4 glass = t.toumingyuanhuan->color;
    const glm::vec3 solid = shade(t, t.yuanhuan->color, top);
    const std::pair<const char*, glm::vec3> unders[] = {
        {"solid ring", solid},
        {"breakable part", lt::over(shade(t, glass, top), glass.a, solid)},
        {"sky top", glm::vec3(t.bg.top)},
        {"sky bottom", glm::vec3(t.bg.bottom)},
    };
    for (const auto& [name, under] : unders)
      EXPECT_GE(lt::contrastRatio(glm::vec3(c::kWhite), lt::over(glm::vec3(plate), plate.a, under)), kMinimum)
          << t.name << " over the " << name;
  }
}

// The ball bursts into the sky around it: its pieces, in the colour the level gives them, read
// against that band of sky in every theme, whichever skin breaks (a try-on skin too), at the
// heights a ball breaks at (it starts 45% down the screen and keeps near there).
TEST_F(ThemeContrastTest, TheBrokenBallsPiecesReadAgainstTheSkyAroundThem) {
  std::string error;
  ASSERT_TRUE(rf::SkinCatalog::Load(&error)) << error;
  const auto& skins = rf::SkinCatalog::Instance().skins();
  ASSERT_EQ(skins.size(), 20u);
  for (const rf::AmbientColorSet& t : themes())
    for (const rf::SkinDef& skin : skins)
      for (float height : {0.3f, 0.45f, 0.6f}) {
        const glm::vec4 piece = rf::BallPieceColour(skin.color, t, height);
        EXPECT_EQ(piece.a, skin.color.a);
        bool asItIs = true;
        for (float h : {height - 0.1f, height, height + 0.1f}) {
          const glm::vec3 sky(glm::mix(t.bg.top, t.bg.bottom, h));
          EXPECT_GE(lt::contrastRatio(glm::vec3(piece), sky), kMinimum) << skin.name << " in " << t.name << " at " << h;
          asItIs = asItIs && lt::contrastRatio(glm::vec3(skin.color), sky) >= kMinimum;
        }
        if (asItIs) {
          EXPECT_EQ(piece, skin.color) << skin.name << " in " << t.name << " reads as it is";
        }
      }
}

}  // namespace
