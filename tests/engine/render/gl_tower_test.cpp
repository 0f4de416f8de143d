// A tower drawn as the game draws it: alike pieces share instanced draws, and with the faces
// nothing can see left out (inner walls, bottoms, the tops under the ring above) it looks the
// same as with every face, from the bench's low view and the play scene's view alike.
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "gl_fixture.h"

namespace rtest {
namespace {

struct View {
  const char* name;
  glm::vec3 eye, target;
  float fov;
};

class Tower : public GlTest, public ::testing::WithParamInterface<View> {
 protected:
  // Ten rings of eight abutting pieces, one of glass, each ring turned 23 degrees on the one above.
  // `handOvers`: the opaque parts the renderer hands over in; below 0, as the window chose.
  eng::Image drawTower(bool hideFaces, int handOvers = -1) {
    platform.reset();  // a fresh window and world for each build
    world = std::make_unique<eng::World>();
    std::string error;
    platform = eng::GlfwPlatform::create({.vsync = false, .limitFrameRate = false}, *world, &error);
    EXPECT_TRUE(platform) << error;
    addGradient({0.50f, 0.76f, 0.97f, 1}, {0.99f, 0.87f, 0.90f, 1});
    addCamera(GetParam().eye, GetParam().target, GetParam().fov);
    eng::GameObject& lo = world->createObject("Light");
    lo.transform().setEulerAngles({50, 30, 0});
    lo.addComponent<eng::DirectionalLight>();
    eng::MaterialPtr solid = eng::makeMaterial({.color = {0.22f, 0.70f, 0.76f, 1}});
    eng::MaterialPtr glass = eng::makeMaterial({.color = {0.85f, 0.96f, 1.0f, 0.38f}, .transparent = true});
    eng::MeshCache& meshes = eng::MeshCache::instance();
    addMesh("Pole", meshes.cylinder({.radius = 0.44f, .height = 4, .segments = 40}), solid, {0, -1.5f, 0});
    constexpr float kSpan = 45, kTurn = 23;
    constexpr int kGlass = 6;
    constexpr float kSeeThrough = 25;  // degrees: the gap's 0.17 at the inner radius
    for (int ring = 0; ring < 10; ++ring) {
      eng::GameObject& rg = world->createObject("Ring");
      rg.transform().setPosition({0, 0.3f - 0.18f * static_cast<float>(ring), 0});
      rg.transform().setEulerAngles({0, static_cast<float>(ring) * kTurn, 0});
      for (int piece = 0; piece < 8; ++piece) {
        const float center = (static_cast<float>(piece) + 0.5f) * kSpan;
        eng::ArcPrismDesc d{.innerRadius = 0.42f,
                            .outerRadius = 1.78f,
                            .startAngle = -kSpan / 2,
                            .span = kSpan,
                            .thickness = 0.12f,
                            .segmentsPerDegree = 0.25f};
        if (hideFaces) {
          d.faces = eng::kArcAllFaces & ~eng::kArcInnerWall & ~eng::kArcBottom;
          if (ring > 0) {
            d.topRim = 0.22f;
            // The glass above, widened by how far sideways the gap lets a view through it reach.
            const float rel = std::fmod(kGlass * kSpan - kTurn - center + 540.0f, 360.0f) - 180.0f;
            const float lo = std::max(rel - kSeeThrough, -kSpan / 2),
                        hi = std::min(rel + kSpan + kSeeThrough, kSpan / 2);
            if (hi > lo) d.topOpenStart = lo, d.topOpenSpan = hi - lo;
          }
        }
        eng::GameObject& p = world->createObject("Piece", &rg.transform());
        p.transform().setLocalEulerAngles({0, center, 0});
        p.addComponent<eng::MeshRenderer>(meshes.arcPrism(d), piece == kGlass ? glass : solid);
      }
    }
    if (handOvers >= 0) platform->renderer().setHandOvers(handOvers);
    return draw();
  }
};

// Handed over to the rasteriser whole or in parts, the frame comes out the same, pixel for pixel.
TEST_P(Tower, LooksTheSameHandedOverWholeOrInParts) {
  const eng::Image whole = drawTower(true, 0);
  for (int parts : {1, 2, 5}) {
    const eng::Image split = drawTower(true, parts);
    ASSERT_EQ(whole.rgba.size(), split.rgba.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < whole.rgba.size(); ++i) differ += whole.rgba[i] != split.rgba[i];
    EXPECT_EQ(differ, 0u) << parts << " parts";
  }
}

TEST_P(Tower, LooksTheSameWithoutTheFacesNothingSees) {
  const eng::Image all = drawTower(false);
  const eng::RenderStats allStats = platform->renderer().lastStats();
  const eng::Image hidden = drawTower(true);
  ASSERT_EQ(all.rgba.size(), hidden.rgba.size());
  int differ = 0;
  for (std::size_t i = 0; i < all.rgba.size(); i += 4) {
    int d = 0;
    for (std::size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(all.rgba[i + c] - hidden.rgba[i + c]));
    if (d > 24) ++differ;
  }
  // Only a few edge pixels may come out otherwise, where a face's new triangles meet.
  EXPECT_LT(differ, 40) << "of " << all.rgba.size() / 4 << " pixels";
  // Eighty pieces, a pole and the sky, in a handful of draws.
  EXPECT_EQ(allStats.opaqueDraws + allStats.transparentDraws + allStats.culled, 81);
  EXPECT_LT(allStats.drawCalls, 20);
}

INSTANTIATE_TEST_SUITE_P(Render, Tower,
                         ::testing::Values(View{"benchView", {0, 1.9f, -6.4f}, {0, -0.85f, 0}, 42},
                                           View{"playView", {0, 4.6f, -7.4f}, {0, 0.1f, 0}, 48}),
                         [](const auto& info) { return std::string(info.param.name); });

// Alike meshes go out as one instanced draw, yet each keeps its own colour and place; a
// mirrored one (its winding flips) and a lit one go in draws of their own.
TEST_F(GlTest, AlikeMeshesShareADrawYetKeepTheirColoursAndPlaces) {
  addGradient({0, 0, 0, 1}, {0, 0, 0, 1});
  eng::Camera* cam = addCamera({0, 0, -10}, {0, 0, 0});
  const eng::MeshPtr box = eng::MeshCache::instance().box({.size = {0.5f, 0.5f, 0.5f}});
  struct Placed {
    glm::vec3 at, colour;
  };
  std::vector<Placed> boxes;
  for (int i = 0; i < 12; ++i) {
    const glm::vec3 colour(static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.25f, 1.0f - 0.08f * i);
    boxes.push_back({{-1.5f + static_cast<float>(i % 4), -1.5f + 1.5f * static_cast<float>(i / 4), 0}, colour});
    addMesh("Box", box, eng::makeMaterial({.color = glm::vec4(colour, 1), .unlit = true}), boxes.back().at);
  }
  eng::MeshRenderer* mirrored =
      addMesh("Mirrored", box, eng::makeMaterial({.color = {1, 1, 0, 1}, .unlit = true}), {0, 3, 0});
  mirrored->transform().setLocalScale({-1, 1, 1});
  addMesh("Lit", box, eng::makeMaterial({.color = {1, 1, 1, 1}}), {0, -3, 0});
  const eng::Image img = draw();
  auto at = [&](const glm::vec3& p) {
    const glm::vec3 s = cam->worldToScreen(p, {540, 960});
    return pixel(img, static_cast<int>(s.x), static_cast<int>(s.y));
  };
  for (const Placed& b : boxes) EXPECT_TRUE(colorNear(at(b.at), b.colour, 0.02f)) << b.at.x << ", " << b.at.y;
  EXPECT_TRUE(colorNear(at({0, 3, 0}), {1, 1, 0}, 0.02f)) << "the mirrored box shows its front";
  EXPECT_GT(luminance(at({0, -3, 0})), 0.3f);
  EXPECT_EQ(platform->renderer().lastStats().opaqueDraws, 14);
  EXPECT_LE(platform->renderer().lastStats().drawCalls, 3 + 7) << "the twelve alike boxes share draws";
}

// A frame whose meshes are all new uploads them while it lists them: the first ones listed
// must stay valid while the later ones grow the GPU cache.
TEST_F(GlTest, AFrameOfManyNewMeshesDrawsThemAll) {
  addGradient({0, 0, 0, 1}, {0, 0, 0, 1});
  eng::Camera* cam = addCamera({0, 0, -20}, {0, 0, 0});
  std::vector<glm::vec3> at;
  for (int i = 0; i < 300; ++i) {
    // Each box its own size, so each is a mesh of its own.
    const float size = 0.2f + 0.0005f * static_cast<float>(i);
    at.push_back({-3.6f + 0.4f * static_cast<float>(i % 20), -5.6f + 0.75f * static_cast<float>(i / 20), 0});
    addMesh("Box", eng::MeshCache::instance().box({.size = glm::vec3(size)}),
            eng::makeMaterial({.color = {0, 1, 0, 1}, .unlit = true}), at.back());
  }
  const eng::Image img = draw();
  int shown = 0;
  for (const glm::vec3& p : at) {
    const glm::vec3 s = cam->worldToScreen(p, {540, 960});
    shown += colorNear(pixel(img, static_cast<int>(s.x), static_cast<int>(s.y)), {0, 1, 0}, 0.02f) ? 1 : 0;
  }
  EXPECT_EQ(shown, 300);
}

// Meshes that are gone take their GPU copies with them, so levels that build meshes of their
// own do not pile them up.
TEST_F(GlTest, FreedMeshesLeaveTheGpu) {
  addCamera({0, 0, -20}, {0, 0, 0});
  std::vector<eng::GameObject*> boxes;
  for (int i = 0; i < 40; ++i) {
    auto mesh = std::make_shared<const eng::Mesh>(eng::buildBox({.size = glm::vec3(0.3f)}));
    boxes.push_back(&addMesh("Box", mesh, eng::makeMaterial({.unlit = true}), {0.1f * i - 2, 0, 0})->gameObject());
  }
  draw();
  const int before = platform->renderer().lastStats().gpuMeshes;
  EXPECT_GE(before, 40);
  for (eng::GameObject* o : boxes) world->destroy(o);
  platform->frame();  // the objects go at the end of this frame
  draw();
  EXPECT_EQ(platform->renderer().lastStats().gpuMeshes, before - 40);
}

}  // namespace
}  // namespace rtest
