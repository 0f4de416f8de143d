// The GLES3 renderer in a real window under Xvfb: frames drawn, read back and checked —
// background, lighting, blending and sorting, particles, decals, the 2D overlay, screenshots.
#include <stb_image.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/render/lighting_model.h"
#include "gl_fixture.h"

namespace rtest {
namespace {

// Sets up small scenes in the fixture's world, runs frames with draw() and compares single pixels
// with colours worked out beforehand. This helper's materials skip lighting, so a pixel shows the
// material's own colour, or a blend that can be done by hand; the lighting tests use lit materials
// and a light object instead. Pixels are picked at fixed window positions or by projecting a world
// point with the camera's worldToScreen. A change to the scene shows in the next draw(), and
// lastStats() is read after it for the counts of meshes drawn and culled.
eng::MaterialPtr unlit(const glm::vec4& color, bool transparent = false) {
  return eng::makeMaterial({.color = color, .transparent = transparent, .unlit = true});
}

TEST_F(GlTest, WindowSizesReachInputAndRenderer) {
  draw();
  EXPECT_EQ(world->input().windowSize(), glm::vec2(540, 960));
  EXPECT_EQ(platform->renderer().viewport(), glm::ivec2(540, 960));
  EXPECT_EQ(platform->windowSize(), glm::ivec2(540, 960));
}

TEST_F(GlTest, GradientBackgroundRunsTopToBottom) {
  addGradient({1, 0, 0, 1}, {0, 0, 1, 1});
  const eng::Image img = draw();
  ASSERT_EQ(img.width, 540);
  ASSERT_EQ(img.height, 960);
  EXPECT_TRUE(colorNear(pixel(img, 270, 0), {1, 0, 0}, 0.02f));
  EXPECT_TRUE(colorNear(pixel(img, 10, 959), {0, 0, 1}, 0.02f));
  // Row 480 of 960 is halfway down, so red and blue are both at 0.5. The three probes sit in
  // different columns, which also shows that the gradient does not vary sideways.
  EXPECT_TRUE(colorNear(pixel(img, 500, 480), {0.5f, 0, 0.5f}, 0.02f));
}

// Without a background the clear colour stands in for it, and nothing of the frame before shows.
TEST_F(GlTest, WithoutABackgroundTheFrameIsClearedToItsColour) {
  platform->renderer().setClearColor({0, 0.5f, 0, 1});
  addCamera({0, 0, -5}, {0, 0, 0});
  eng::MeshRenderer* box =
      addMesh("Box", eng::MeshCache::instance().box({.size = {0.4f, 0.4f, 0.1f}}), unlit({1, 1, 1, 1}), {0, 0, 0});
  EXPECT_TRUE(colorNear(pixel(draw(), 270, 480), {1, 1, 1}, 0.01f));
  // The centre was white a frame ago, so a frame that failed to clear would still show the box
  // there.
  box->gameObject().setActive(false);
  const eng::Image img = draw();
  EXPECT_TRUE(colorNear(pixel(img, 270, 480), {0, 0.5f, 0}, 0.01f));
  EXPECT_TRUE(colorNear(pixel(img, 5, 5), {0, 0.5f, 0}, 0.01f));
}

TEST_F(GlTest, BackgroundPictureCoversTheScreenCroppingItsSides) {
  eng::Image pic;  // four columns: red, green, blue, white
  pic.width = 4;
  pic.height = 1;
  pic.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  auto* bg = addGradient({0, 0, 0, 1}, {0, 0, 0, 1});
  // Scaled to the window's height of 960, the 4x1 picture is 3840 wide, 960 to a column. The
  // window shows the middle 540 of that, from 1650 to 2190, and the border between green and blue
  // at 1920 falls on x = 270. Hence green at x = 5 and blue at x = 535.
  bg->texture = eng::TextureRegistry::instance().add(pic, false);
  const eng::Image img = draw();
  // A wide picture on a tall screen fills the height; only its middle columns show.
  for (int y : {0, 480, 959}) {
    EXPECT_TRUE(colorNear(pixel(img, 5, y), {0, 1, 0}, 0.02f)) << y;
    EXPECT_TRUE(colorNear(pixel(img, 535, y), {0, 0, 1}, 0.02f)) << y;
  }
  // The tint multiplies the picture: full green times 0.5 gives 0.5.
  bg->tint = {0.5f, 0.5f, 0.5f, 1};
  EXPECT_TRUE(colorNear(pixel(draw(), 5, 480), {0, 0.5f, 0}, 0.02f)) << "tinted";
}

// The lit and dark points are directions from the sphere's centre and are normalised by the test,
// so they need not be unit length. Both need a negative z: the camera stands at z = -6, and a
// point on the far side would be read through the sphere.
struct LightCase {
  const char* name;
  glm::vec3 travel;  // the light's forward
  glm::vec3 lit;     // sphere point expected brighter...
  glm::vec3 dark;    // ...than this one
};

class LitSphere : public GlTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(LitSphere, IsBrighterOnItsLitSide) {
  addGradient({0.2f, 0.2f, 0.25f, 1}, {0.2f, 0.2f, 0.25f, 1});
  eng::Camera* cam = addCamera({0, 0, -6}, {0, 0, 0});
  addMesh("Ball", eng::MeshCache::instance().sphere({.radius = 1}), eng::makeMaterial({.color = {0.9f, 0.9f, 0.9f, 1}}),
          {0, 0, 0});
  eng::GameObject& lo = world->createObject("Light");
  // The light shines along the object's forward axis. The travel direction must not be parallel to
  // the up vector used here, which is why the light from below has 0.3 in z as well.
  lo.transform().setRotation(glm::quatLookAtLH(glm::normalize(GetParam().travel), glm::vec3(0, 1, 0)));
  lo.addComponent<eng::DirectionalLight>();
  const eng::Image img = draw();

  const glm::vec2 vp(540, 960);
  // worldToScreen gives window pixels counted from the top left, the same origin pixel() uses, so
  // the result needs no flip.
  auto at = [&](const glm::vec3& p) {
    const glm::vec3 s = cam->worldToScreen(p, vp);
    return pixel(img, static_cast<int>(s.x), static_cast<int>(s.y));
  };
  const glm::vec4 centre = at({0, 0, -1});
  EXPECT_FALSE(colorNear(centre, {0.2f, 0.2f, 0.25f}, 0.05f)) << "no sphere at the centre";
  // Seen from 6 units away the unit sphere's outline reaches about 1.01 in the plane through its
  // centre, so a point at 1.15 has to show the background.
  EXPECT_TRUE(colorNear(at({0, 1.15f, 0}), {0.2f, 0.2f, 0.25f}, 0.02f)) << "sphere larger than its radius";
  const float lit = luminance(at(glm::normalize(GetParam().lit) * 0.999f));
  const float dark = luminance(at(glm::normalize(GetParam().dark) * 0.999f));
  EXPECT_GT(lit, dark + 0.2f) << "lit " << lit << " dark " << dark;
  EXPECT_GT(dark, 0.15f) << "the ambient light keeps the shadow side visible";
}

// In the first case the light travels right, down and away from the camera, so the upper left of
// the sphere is lit and the lower right is dark.
INSTANTIATE_TEST_SUITE_P(
    Render, LitSphere,
    ::testing::Values(LightCase{"fromUpperLeft", {1, -1, 1}, {-0.6f, 0.6f, -0.5f}, {0.6f, -0.6f, -0.5f}},
                      LightCase{"fromRight", {-1, 0, 0.3f}, {0.7f, 0, -0.7f}, {-0.7f, 0, -0.7f}},
                      LightCase{"fromBelow", {0, 1, 0.3f}, {0, -0.7f, -0.7f}, {0, 0.7f, -0.7f}}),
    [](const auto& info) { return std::string(info.param.name); });

// The highlight worked out per vertex is where the per-pixel one is, and no stronger.
TEST_F(GlTest, AHighlightPerVertexLandsWhereThePerPixelOneDoes) {
  addGradient({0.2f, 0.2f, 0.25f, 1}, {0.2f, 0.2f, 0.25f, 1});
  addCamera({0, 0, -6}, {0, 0, 0});
  eng::Material m{.color = {0.5f, 0.5f, 0.55f, 1}, .specular = 0.8f, .shininess = 24};
  eng::MeshRenderer* ball =
      addMesh("Ball", eng::MeshCache::instance().sphere({.radius = 1, .segments = 48, .rings = 24}),
              eng::makeMaterial(m), {0, 0, 0});
  eng::GameObject& lo = world->createObject("Light");
  lo.transform().setRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(1, -1, 1)), glm::vec3(0, 1, 0)));
  lo.addComponent<eng::DirectionalLight>();
  struct Spot {
    glm::ivec2 at{0};
    float peak = 0;
  };
  auto brightest = [&](const eng::Image& img) {
    Spot s;
    // Every second pixel in both directions is enough to find a highlight many pixels wide. The
    // strict comparison keeps the first of several equally bright pixels, counted from the top
    // row.
    for (int y = 0; y < img.height; y += 2)
      for (int x = 0; x < img.width; x += 2)
        if (const float l = luminance(pixel(img, x, y)); l > s.peak) s = {{x, y}, l};
    return s;
  };
  const Spot perPixel = brightest(draw());
  // The second material is made from the same values with this one flag changed, and goes on the
  // same ball, so a difference between the two pictures comes from the flag.
  m.highlightPerVertex = true;
  ball->setMaterial(eng::makeMaterial(m));
  const Spot perVertex = brightest(draw());
  // A highlight interpolated across a triangle peaks at one of its vertices, not between them, so
  // the brightest spot may shift towards the nearest vertex. The limit of 24 pixels leaves room
  // for that.
  EXPECT_LT(glm::length(glm::vec2(perPixel.at - perVertex.at)), 24.0f);
  EXPECT_GT(perVertex.peak, 0.75f) << "a highlight shows";
  EXPECT_LE(perVertex.peak, perPixel.peak + 0.02f);
}

struct ColourCase {
  const char* name;
  glm::vec4 light;
  float intensity;
  glm::vec4 ambient;
  glm::vec3 expected;  // at the sphere's lit front, within 0.1
};

class LightColours : public GlTest, public ::testing::WithParamInterface<ColourCase> {};

// What a colour theme sets — the main light's colour and the ambient colour — tints the scene.
TEST_P(LightColours, TintTheSurface) {
  eng::Camera* cam = addCamera({0, 0, -6}, {0, 0, 0});
  // With no specular part the pixel holds just the diffuse and ambient light, which the table's
  // expected colours rely on.
  addMesh("Ball", eng::MeshCache::instance().sphere({.radius = 1}),
          eng::makeMaterial({.color = {1, 1, 1, 1}, .specular = 0}), {0, 0, 0});
  eng::GameObject& lo = world->createObject("Light");
  // The light travels along +z, straight at the sphere's nearest point (0, 0, -1). That point
  // faces both light and camera, and it is the one probed below.
  lo.transform().setRotation(glm::quatLookAtLH(glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)));
  auto* light = lo.addComponent<eng::DirectionalLight>();
  light->color = GetParam().light;
  light->intensity = GetParam().intensity;
  auto* settings = world->createObject("Settings").addComponent<eng::RenderSettings>();
  settings->ambientColor = GetParam().ambient;
  settings->ambientIntensity = 1.0f;
  const eng::Image img = draw();
  const glm::vec3 s = cam->worldToScreen({0, 0, -1}, {540, 960});
  EXPECT_TRUE(colorNear(pixel(img, static_cast<int>(s.x), static_cast<int>(s.y)), GetParam().expected, 0.1f));
}

// Halving the intensity halves the expected colour, 0.78 to 0.39, so the light adds in proportion.
// With the light at zero what remains is the ambient red, expected at 0.85.
INSTANTIATE_TEST_SUITE_P(
    Render, LightColours,
    ::testing::Values(ColourCase{"greenLightNoAmbient", {0, 1, 0, 1}, 1.0f, {0, 0, 0, 1}, {0, 0.78f, 0}},
                      ColourCase{"redAmbientLightOff", {1, 1, 1, 1}, 0.0f, {1, 0, 0, 1}, {0.85f, 0, 0}},
                      ColourCase{"dimWhite", {1, 1, 1, 1}, 0.5f, {0, 0, 0, 1}, {0.39f, 0.39f, 0.39f}}),
    [](const auto& info) { return std::string(info.param.name); });

// The CPU mirror of the lit shader gives the colour the window shows, so colours chosen with
// it (the themes' contrast) are the colours drawn. Faces seen at an angle, tinted lights.
struct MirrorCase {
  // The normal has to be straight up or straight at the camera, (0, 1, 0) or (0, 0, -1), because
  // the test knows just those two faces of the box.
  const char* name;
  glm::vec3 albedo, lightColor, ambient, normal;
};
class LightingMirror : public GlTest, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(LightingMirror, MatchesThePixelDrawn) {
  const MirrorCase c = GetParam();
  // Above and in front of the origin, so both the top and the front face are seen, at a slant.
  const glm::vec3 camAt{0, 3.0f, -5.0f};
  eng::Camera* cam = addCamera(camAt, {0, 0, 0});
  // A big flat box facing `normal`: its middle is far from every edge.
  const bool top = c.normal.y > 0.5f;
  addMesh("Face", eng::MeshCache::instance().box({.size = top ? glm::vec3(3, 0.1f, 3) : glm::vec3(3, 3, 0.1f)}),
          eng::makeMaterial({.color = glm::vec4(c.albedo, 1), .specular = 0}), {0, 0, 0});
  eng::GameObject& lo = world->createObject("Light");
  lo.transform().setEulerAngles({50, 30, 0});
  auto* light = lo.addComponent<eng::DirectionalLight>();
  light->color = glm::vec4(c.lightColor, 1);
  auto* settings = world->createObject("Settings").addComponent<eng::RenderSettings>();
  settings->ambientColor = glm::vec4(c.ambient, 1);
  // The box is 0.1 thick along the normal, so the middle of the visible face lies 0.05 from the
  // origin: above it for the top, towards the camera for the front.
  const glm::vec3 at = top ? glm::vec3(0, 0.05f, 0) : glm::vec3(0, 0, -0.05f);
  // The model is filled from the components themselves, so intensities the test leaves at their
  // defaults enter both sides alike. direction() is the way the light travels and the model wants
  // the way to the light, hence the minus sign. It must be read after the rotation is set.
  const eng::lighting::Light model{.toLight = -light->direction(),
                                   .color = glm::vec3(light->color) * light->intensity,
                                   .ambient = c.ambient * settings->ambientIntensity};
  const glm::vec3 expected = eng::lighting::shade(model, c.albedo, c.normal, glm::normalize(camAt - at));
  const eng::Image img = draw();
  const glm::vec3 s = cam->worldToScreen(at, {540, 960});
  // The tolerance is about 6 steps of an 8-bit channel, far tighter than the 0.1 of the colour
  // tests above.
  EXPECT_TRUE(colorNear(pixel(img, static_cast<int>(s.x), static_cast<int>(s.y)), expected, 0.025f));
}

INSTANTIATE_TEST_SUITE_P(
    Render, LightingMirror,
    ::testing::Values(MirrorCase{"topWhite", {0.2f, 0.3f, 0.85f}, {1, 1, 1}, {0.89f, 0.95f, 1}, {0, 1, 0}},
                      MirrorCase{"topBlueAmbient", {1, 0.76f, 0.96f}, {0.88f, 0.9f, 1}, {0.55f, 0.49f, 1}, {0, 1, 0}},
                      MirrorCase{"frontWarm", {0.16f, 0.27f, 0.24f}, {1, 0.97f, 0.92f}, {1, 0.98f, 0.88f}, {0, 0, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlTest, TransparentBlendsOverOpaqueAndDepthHidesWhatIsBehind) {
  addGradient({0, 0, 0, 1}, {0, 0, 0, 1});
  eng::Camera* cam = addCamera({0, 0, -5}, {0, 0, 0});
  eng::MeshCache& meshes = eng::MeshCache::instance();
  addMesh("Behind", meshes.box({.size = {6, 6, 0.1f}}), unlit({0, 1, 0, 0.5f}, true), {0, 0, 3});
  addMesh("Wall", meshes.box({.size = {2, 2, 0.1f}}), unlit({1, 0, 0, 1}), {0, 0, 2});
  addMesh("Glass", meshes.box({.size = {1, 1, 0.1f}}), unlit({0, 0, 1, 0.5f}, true), {0, 0, 0});
  const eng::Image img = draw();
  auto at = [&](const glm::vec3& p) {
    const glm::vec3 s = cam->worldToScreen(p, {540, 960});
    return pixel(img, static_cast<int>(s.x), static_cast<int>(s.y));
  };
  // Half blue over red gives (0.5, 0, 0.5). The green panel lies behind the wall, and if it were
  // blended regardless of depth some green would show here.
  EXPECT_TRUE(colorNear(at({0, 0, 0}), {0.5f, 0, 0.5f}, 0.02f)) << "glass over the wall";
  // This is on the wall's front face, at z = 1.95. The line of sight crosses the glass's plane
  // about 0.57 from the axis, past its edge at 0.5, so the wall is seen directly.
  EXPECT_TRUE(colorNear(at({0.8f, 0.8f, 1.95f}), {1, 0, 0}, 0.02f)) << "the wall hides what is behind it";
  // Seen from the camera this point passes the wall at about x = 1.18, clear of its edge at 1, so
  // half green over black remains.
  EXPECT_TRUE(colorNear(at({1.35f, 0, 2.95f}), {0, 0.5f, 0}, 0.02f)) << "behind, beside the wall";
  EXPECT_EQ(platform->renderer().lastStats().opaqueDraws, 1);
  EXPECT_EQ(platform->renderer().lastStats().transparentDraws, 2);
}

// The background is drawn after the opaque meshes: it must fill exactly what they leave, and
// lie under the glass like any other pixel. A mesh that moves away leaves no trace behind.
TEST_F(GlTest, TheBackgroundFillsWhatOpaqueMeshesLeaveAndShowsThroughGlass) {
  // Both ends have the same colour, so the expected background does not depend on the row a point
  // lands in.
  addGradient({0.8f, 0.2f, 0, 1}, {0.8f, 0.2f, 0, 1});
  eng::Camera* cam = addCamera({0, 0, -5}, {0, 0, 0});
  eng::MeshCache& meshes = eng::MeshCache::instance();
  eng::MeshRenderer* wall = addMesh("Wall", meshes.box({.size = {1, 1, 0.1f}}), unlit({1, 1, 1, 1}), {0, 0, 1});
  addMesh("Glass", meshes.box({.size = {1, 1, 0.1f}}), unlit({0, 0, 1, 0.5f}, true), {0.6f, 0.6f, 0});
  struct Case {
    const char* what;
    glm::vec3 at;
    glm::vec3 expected;
  };
  // The glass spans 0.1 to 1.1 in x and y. Through (0.3, 0.3) the line of sight meets the wall at
  // about 0.36, inside its half width of 0.5, and half blue over white gives (0.5, 0.5, 1).
  // Through (0.9, 0.9) it passes the wall, and half blue over (0.8, 0.2, 0) gives (0.4, 0.1, 0.5).
  const Case cases[] = {
      {"the wall", {-0.3f, -0.3f, 1}, {1, 1, 1}},
      {"the background beside it", {-1.2f, 0, 1}, {0.8f, 0.2f, 0}},
      {"glass over the wall", {0.3f, 0.3f, 0}, {0.5f, 0.5f, 1}},
      {"glass over the background", {0.9f, 0.9f, 0}, {0.4f, 0.1f, 0.5f}},
  };
  auto at = [&](const eng::Image& img, const glm::vec3& p) {
    const glm::vec3 s = cam->worldToScreen(p, {540, 960});
    return pixel(img, static_cast<int>(s.x), static_cast<int>(s.y));
  };
  const eng::Image img = draw();
  for (const Case& c : cases) EXPECT_TRUE(colorNear(at(img, c.at), c.expected, 0.02f)) << c.what;
  draw();  // both buffers of the window have held the wall
  wall->gameObject().setActive(false);
  EXPECT_TRUE(colorNear(at(draw(), {-0.3f, -0.3f, 1}), {0.8f, 0.2f, 0}, 0.02f)) << "where the wall was";
}

TEST_F(GlTest, TransparentsDrawFarToNearWhateverTheirCreationOrder) {
  addGradient({0, 0, 0, 1}, {0, 0, 0, 1});
  eng::Camera* cam = addCamera({0, 0, -5}, {0, 0, 0});
  eng::MeshCache& meshes = eng::MeshCache::instance();
  // The near pane is created first on purpose. Drawn far to near, red over black gives 0.5 red,
  // then green over that gives (0.25, 0.5, 0). Creation order would give (0.5, 0.25, 0) instead.
  addMesh("Near", meshes.box({.size = {1, 1, 0.1f}}), unlit({0, 1, 0, 0.5f}, true), {0, 0, 0});
  addMesh("Far", meshes.box({.size = {1, 1, 0.1f}}), unlit({1, 0, 0, 0.5f}, true), {0, 0, 1});
  const eng::Image img = draw();
  const glm::vec3 s = cam->worldToScreen({0, 0, 0}, {540, 960});
  EXPECT_TRUE(colorNear(pixel(img, static_cast<int>(s.x), static_cast<int>(s.y)), {0.25f, 0.5f, 0}, 0.02f));
}

TEST_F(GlTest, InactiveDisabledAndOffScreenRenderersAreNotDrawn) {
  addGradient({0, 0, 0, 1}, {0, 0, 0, 1});
  addCamera({0, 0, -5}, {0, 0, 0});
  const eng::MeshPtr box = eng::MeshCache::instance().box({.size = {0.4f, 0.4f, 0.1f}});
  eng::MeshRenderer* a = addMesh("A", box, unlit({1, 1, 1, 1}), {0, 0, 0});
  eng::MeshRenderer* b = addMesh("B", box, unlit({1, 1, 1, 1}), {0.6f, 0, 0});
  addMesh("C", box, unlit({1, 1, 1, 1}), {-0.6f, 0, 0});
  addMesh("FarRight", box, unlit({1, 1, 1, 1}), {8, 0, 0});
  addMesh("BehindCamera", box, unlit({1, 1, 1, 1}), {0, 0, -8});
  draw();
  // At 5 units the window shows about 1.02 to either side of the axis, so the boxes at 0 and 0.6
  // left and right fit in. The one at x = 8 is outside, and the one at z = -8 is behind the camera
  // at z = -5.
  EXPECT_EQ(platform->renderer().lastStats().opaqueDraws, 3);
  EXPECT_EQ(platform->renderer().lastStats().culled, 2);
  // Two different switches are tried: one box has its whole object deactivated, the other just its
  // renderer component disabled. Box C is the single draw left.
  a->gameObject().setActive(false);
  b->setEnabled(false);
  const eng::Image img = draw();
  EXPECT_EQ(platform->renderer().lastStats().opaqueDraws, 1);
  EXPECT_TRUE(colorNear(pixel(img, 270, 480), {0, 0, 0}, 0.01f));
}

TEST_F(GlTest, TextureChangesAreUploadedAgain) {
  addGradient({0, 0, 0, 1}, {0, 0, 0, 1});
  addCamera({0, 0, -5}, {0, 0, 0});
  eng::Image red;
  red.width = red.height = 1;
  red.rgba = {255, 0, 0, 255};
  const eng::TextureId tex = eng::TextureRegistry::instance().add(red);
  eng::MaterialPtr m = unlit({1, 1, 1, 1});
  m->texture = tex;
  addMesh("Panel", eng::MeshCache::instance().box({.size = {2, 2, 0.1f}}), m, {0, 0, 0});
  EXPECT_TRUE(colorNear(pixel(draw(), 270, 480), {1, 0, 0}, 0.01f));
  red.rgba = {0, 0, 255, 255};
  // The id stays the same and the material is not touched, so the renderer has to notice by itself
  // that the pixels behind a texture it has already drawn are new.
  eng::TextureRegistry::instance().update(tex, red);
  EXPECT_TRUE(colorNear(pixel(draw(), 270, 480), {0, 0, 1}, 0.01f));
}

TEST_F(GlTest, DecalWithDepthBiasCoversTheSurfaceItLiesOn) {
  addGradient({0, 0, 0, 1}, {0, 0, 0, 1});
  eng::Camera* cam = addCamera({0, 3, -3}, {0, 0, 0});
  addMesh("Floor", eng::MeshCache::instance().box({.size = {3, 0.2f, 3}}), unlit({0.5f, 0.5f, 0.5f, 1}), {0, -0.1f, 0});
  eng::MaterialPtr paint = unlit({0, 1, 0, 1}, true);
  // The floor is 0.2 thick and centred at -0.1, so its top lies at y = 0, in the same plane as the
  // decal. Without the bias, rounding in the depth values would decide which of the two shows at a
  // pixel.
  paint->depthBias = 2;
  addMesh("Decal", eng::MeshCache::instance().quad({.size = {1, 1}}), paint, {0, 0, 0});
  const eng::Image img = draw();
  int painted = 0, total = 0;
  // Nine steps each way make 81 samples, within the decal's half width of 0.5. The bound of 0.41
  // lets the last step in even when the repeated additions of 0.1 end slightly above 0.4.
  for (float x = -0.4f; x <= 0.41f; x += 0.1f)
    for (float z = -0.4f; z <= 0.41f; z += 0.1f) {
      const glm::vec3 s = cam->worldToScreen({x, 0, z}, {540, 960});
      ++total;
      if (colorNear(pixel(img, static_cast<int>(s.x), static_cast<int>(s.y)), {0, 1, 0}, 0.02f)) ++painted;
    }
  EXPECT_EQ(painted, total);
}

TEST_F(GlTest, ParticlesShowAsSoftDots) {
  addGradient({0, 0, 0, 1}, {0, 0, 0, 1});
  addCamera({0, 0, -5}, {0, 0, 0});
  eng::GameObject& fx = world->createObject("Fx");
  // No speed and no gravity keep the particle at the origin, and equal start and end values keep
  // its look the same however old it is when the frame is drawn.
  auto* e = fx.addComponent<eng::ParticleEmitter>(eng::ParticleEmitterDesc{.capacity = 4,
                                                                           .speedMin = 0,
                                                                           .speedMax = 0,
                                                                           .lifetimeMin = 10,
                                                                           .lifetimeMax = 10,
                                                                           .gravity = {0, 0, 0},
                                                                           .startColor = {1, 1, 1, 1},
                                                                           .endColor = {1, 1, 1, 1},
                                                                           .startSize = 1,
                                                                           .endSize = 1});
  e->emit(1);
  const eng::Image img = draw();
  EXPECT_EQ(platform->renderer().lastStats().particles, 1);
  EXPECT_GT(luminance(pixel(img, 270, 480)), 0.9f);
  // Pixels per world unit at 5 units with a 40 degree field of view.
  const float perUnit = 960.0f / (2.0f * 5.0f * std::tan(glm::radians(20.0f)));
  // The size is scaled per particle, so the scale is read back. At a scale of 1 this is 0.5 *
  // 263.8 * 0.9, or 118 pixels. Going that far both right and up lands inside the quad's corner
  // but 1.27 radii from the centre, outside a round dot. A third of it to the side is still well
  // within the dot.
  const int corner = static_cast<int>(0.5f * e->particles()[0].sizeScale * perUnit * 0.9f);
  EXPECT_LT(luminance(pixel(img, 270 + corner, 480 - corner)), 0.05f) << "a soft dot, not a square";
  EXPECT_GT(luminance(pixel(img, 270 + corner / 3, 480)), 0.5f);
}

TEST_F(GlTest, OverlayQuadsLandOnTheirWindowPixels) {
  addGradient({0, 0, 0, 1}, {0, 0, 0, 1});
  addCamera({0, 0, -5}, {0, 0, 0});
  addMesh("Ball", eng::MeshCache::instance().sphere({.radius = 1}), unlit({1, 1, 1, 1}), {0, 0, 0});
  eng::Image coverage;  // font-atlas style: red channel is coverage
  coverage.width = 2;
  coverage.height = 1;
  // The left texel is fully covered, the right one not at all.
  coverage.rgba = {255, 0, 0, 255, 0, 0, 0, 255};
  const eng::TextureId glyphs = eng::TextureRegistry::instance().add(coverage, false);

  eng::DrawList2D list;
  const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const glm::vec2 green[4] = {{20, 40}, {100, 40}, {100, 100}, {20, 100}};
  list.addQuad(green, uv, {0, 1, 0, 1});
  const glm::vec2 overBall[4] = {{250, 460}, {290, 460}, {290, 500}, {250, 500}};
  list.addQuad(overBall, uv, {0, 0, 1, 1});
  const glm::vec2 text[4] = {{300, 800}, {400, 800}, {400, 900}, {300, 900}};
  // The last argument makes the texture count as coverage, so the quad's own yellow shows where
  // the red channel is full, not the texture's red. The quad spans x from 300 to 400: 320 falls in
  // the left texel, 380 in the right one.
  list.addQuad(text, uv, {1, 1, 0, 1}, glyphs, true);
  platform->setOverlay(&list);
  const eng::Image img = draw();

  // The probes sit a pixel or two inside and outside the quad's edges at 20, 40 and 100, so an
  // overlay that is shifted, scaled or upside down is caught.
  EXPECT_TRUE(colorNear(pixel(img, 21, 41), {0, 1, 0}, 0.01f));
  EXPECT_TRUE(colorNear(pixel(img, 98, 98), {0, 1, 0}, 0.01f));
  EXPECT_TRUE(colorNear(pixel(img, 18, 70), {0, 0, 0}, 0.01f));
  EXPECT_TRUE(colorNear(pixel(img, 60, 102), {0, 0, 0}, 0.01f));
  EXPECT_TRUE(colorNear(pixel(img, 270, 480), {0, 0, 1}, 0.01f)) << "overlay on top of the scene";
  EXPECT_TRUE(colorNear(pixel(img, 245, 480), {1, 1, 1}, 0.01f));
  EXPECT_TRUE(colorNear(pixel(img, 320, 850), {1, 1, 0}, 0.01f)) << "covered half of the glyph";
  EXPECT_TRUE(colorNear(pixel(img, 380, 850), {0, 0, 0}, 0.01f)) << "uncovered half";
  // The platform was handed a pointer to a local list, so it is taken back before the list goes
  // out of scope.
  platform->setOverlay(nullptr);
}

// Each over a white square: shapes with any see-through corner blend (the untextured and the
// textured ones alike); only a shape opaque at every corner may cover what lies under it.
TEST_F(GlTest, OverlayShapesBlendUnlessWhollyOpaque) {
  addGradient({0, 0, 0, 1}, {0, 0, 0, 1});
  eng::Image halfClear;  // an RGBA texel at half alpha
  halfClear.width = halfClear.height = 1;
  halfClear.rgba = {255, 0, 0, 128};
  const eng::TextureId texel = eng::TextureRegistry::instance().add(halfClear, false);
  struct Case {
    const char* name;
    glm::vec4 corner[4];  // the colour at each corner, clockwise from the top left
    eng::TextureId texture;
    glm::vec2 probe;  // within the 100-pixel square, from its top left
    glm::vec3 expected;
  };
  // The third case has its clear corner last, so looking at the first corner alone would take the
  // shape for opaque. Its probe (3, 97) is close to that bottom left corner, where alpha is about
  // 0.06, so 0.94 of the white below shows through. In the last case the vertex colours are opaque
  // and the texel's alpha of 128 out of 255 is what lets the white through.
  const Case cases[] = {
      {"opaque", {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}}, 0, {50, 50}, {1, 0, 0}},
      {"half clear",
       {{1, 0, 0, 0.5f}, {1, 0, 0, 0.5f}, {1, 0, 0, 0.5f}, {1, 0, 0, 0.5f}},
       0,
       {50, 50},
       {1, 0.5f, 0.5f}},
      {"last corner clear", {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 0}}, 0, {3, 97}, {1, 0.94f, 0.94f}},
      {"texel half clear", {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}, texel, {50, 50}, {1, 0.5f, 0.5f}},
  };
  eng::Image opaqueWhite;  // textured, so the shape under test is a command of its own
  opaqueWhite.width = opaqueWhite.height = 1;
  opaqueWhite.rgba = {255, 255, 255, 255};
  const eng::TextureId white = eng::TextureRegistry::instance().add(opaqueWhite, false);
  const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const glm::vec2 under[4] = {{0, 0}, {540, 0}, {540, 140}, {0, 140}};
  const glm::vec2 at[4] = {{20, 20}, {120, 20}, {120, 120}, {20, 120}};
  for (const Case& c : cases) {
    eng::DrawList2D list;
    list.addQuad(under, uv, {1, 1, 1, 1}, white);
    list.addQuad(at, uv, c.corner[0], c.texture);
    // addQuad takes one colour for the whole quad, so the corners are recoloured afterwards. The
    // white square holds vertices 0 to 3 and the shape under test 4 to 7.
    for (std::size_t k = 0; k < 4; ++k) list.vertices[4 + k].color = c.corner[k];
    platform->setOverlay(&list);
    const eng::Image img = draw();
    platform->setOverlay(nullptr);
    EXPECT_TRUE(
        colorNear(pixel(img, 20 + static_cast<int>(c.probe.x), 20 + static_cast<int>(c.probe.y)), c.expected, 0.03f))
        << c.name;
  }
}

// An opaque banner at the window's foot hides the scene under it, which is then not drawn
// there: everything outside it (the rows above and the strips beside it, meshes, glass and
// background) must look as it does under a banner that lets the scene show through.
TEST_F(GlTest, TheSceneBesideAndAboveAnOpaqueBannerIsAsWithoutIt) {
  eng::Background* bg = addGradient({0.9f, 0.6f, 0.2f, 1}, {0.1f, 0.3f, 0.8f, 1});
  eng::Camera* cam = addCamera({0, 0, -5}, {0, 0, 0});
  eng::MeshCache& meshes = eng::MeshCache::instance();
  // Two alike posts drawn as one: one above the banner, the other in a strip beside it.
  const eng::MeshPtr post = meshes.box({.size = {0.05f, 0.05f, 0.05f}});
  const eng::MaterialPtr yellow = unlit({1, 1, 0, 1});
  addMesh("Post", post, yellow, {0.75f, 1.0f, -1});
  addMesh("Post", post, yellow, {0.75f, -1.35f, -1});
  const glm::vec3 low = cam->worldToScreen({0.75f, -1.35f, -1}, {540, 960});
  // The comparison is worth little unless the lower post really stands beside the banner and level
  // with it. It projects to about (517, 925), in the strip to the right, and this stops the test
  // if a change of camera or post moves it.
  ASSERT_TRUE(low.y > 861 && (low.x < 40 || low.x > 501)) << low.x << ", " << low.y;
  eng::MeshRenderer* ball =
      addMesh("Ball", meshes.sphere({.radius = 0.5f}), eng::makeMaterial({.color = {0.9f, 0.9f, 0.9f, 1}}), {0, 0, 0});
  // Wider than the window, across the banner's top edge and into the strips beside it.
  eng::MeshRenderer* shelf = addMesh("Shelf", meshes.box({.size = {4, 0.5f, 0.4f}}),
                                     eng::makeMaterial({.color = {0.2f, 0.8f, 0.3f, 1}}), {0, -1.55f, 0});
  eng::MeshRenderer* glass =
      addMesh("Glass", meshes.box({.size = {3, 0.3f, 0.1f}}), unlit({0, 0, 1, 0.5f}, true), {0.3f, -1.45f, -0.5f});
  addMesh("Under", meshes.box({.size = {0.5f, 0.1f, 0.1f}}), unlit({1, 0, 0, 1}), {0, -1.75f, -0.3f});
  // The edges fall inside pixels on purpose, so whatever rounds them to whole pixels is tested.
  // Column 40 has its centre at 40.5, past the edge at 40.3, and belongs to the banner; column 39
  // does not.
  const glm::vec2 lo(40.3f, 860.4f), hi(500.6f, 960.0f);
  const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const glm::vec2 banner[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  auto frame = [&](float alpha) {
    // Both of the window's buffers first hold another picture, so a pixel left undrawn shows.
    const glm::vec4 top = bg->top, bottom = bg->bottom;
    bg->top = bg->bottom = {1, 0, 1, 1};
    for (eng::MeshRenderer* r : {ball, shelf, glass}) r->gameObject().setActive(false);
    draw();
    draw();
    for (eng::MeshRenderer* r : {ball, shelf, glass}) r->gameObject().setActive(true);
    bg->top = top;
    bg->bottom = bottom;
    eng::DrawList2D list;
    list.addQuad(banner, uv, {0.95f, 0.95f, 0.95f, alpha});
    platform->setOverlay(&list);
    eng::Image img = draw();
    platform->setOverlay(nullptr);
    return img;
  };
  // At alpha 0.99 the banner covers the same pixels but is not opaque, so the scene under it has
  // to be drawn in full. That makes this picture the reference for the opaque one.
  const eng::Image seeThrough = frame(0.99f);
  const eng::Image opaque = frame(1.0f);
  int differing = 0, compared = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 540; ++x) {
      const glm::vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // A pixel belongs to the banner when its centre lies inside it. That leaves out 461 columns
      // by 100 rows, and the other 472300 pixels are compared.
      if (glm::all(glm::greaterThan(centre, lo)) && glm::all(glm::lessThan(centre, hi))) continue;
      ++compared;
      // The match is exact, with no tolerance, since both pictures come from the same scene and
      // should differ under the banner alone.
      if (pixel(opaque, x, y) != pixel(seeThrough, x, y)) ++differing;
    }
  EXPECT_EQ(differing, 0) << "of " << compared << " pixels outside the banner";
  EXPECT_TRUE(colorNear(pixel(opaque, 270, 900), {0.95f, 0.95f, 0.95f}, 0.01f)) << "the banner itself";
}

TEST_F(GlTest, ScreenshotWritesThePictureAsPng) {
  addGradient({1, 0.5f, 0, 1}, {0, 0.5f, 1, 1});
  draw();
  const std::string path = ::testing::TempDir() + "render_screenshot_test.png";
  // A file left by an earlier run would pass the checks below even if nothing were written now.
  std::remove(path.c_str());
  ASSERT_TRUE(platform->saveScreenshot(path));
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first argument are needed: without them the line declares a
  // function instead of a string.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  int w = 0, h = 0, n = 0;
  // The final 4 asks for four channels whatever the file holds, so the offsets below can count
  // four bytes to a pixel.
  unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  // Top row first, as on screen.
  EXPECT_GT(px[0], 240);
  EXPECT_LT(px[2], 15);
  // The first pixel of the bottom row, at byte 959 * 540 * 4 = 2071440. Red is full at the top and
  // absent at the bottom, blue the other way round, so a picture stored upside down fails both
  // pairs of checks.
  const std::size_t last = (static_cast<std::size_t>(h - 1) * static_cast<std::size_t>(w)) * 4;
  EXPECT_LT(px[last], 15);
  EXPECT_GT(px[last + 2], 240);
  stbi_image_free(px);
  // A path that cannot be opened has to come back as false.
  EXPECT_FALSE(platform->saveScreenshot("/nonexistent-dir/x.png"));
}

TEST_F(GlTest, AScreenshotAfterTheRunIsTheLastFrameShownNotTheStateLeftAfterIt) {
  // This is switched on before the first frame, so that frame is already kept when the background
  // changes below.
  platform->keepEachFrame(true);
  eng::Background* bg = addGradient({1, 0, 0, 1}, {1, 0, 0, 1});
  platform->frame();
  // What the run's last frame left half done (a scene load, say) is never drawn.
  bg->top = bg->bottom = {0, 0, 1, 1};
  const std::string path = ::testing::TempDir() + "render_last_frame_test.png";
  // Reads the file afresh on each call and hands back pixels that the caller must release with
  // stbi_image_free. The size is dropped, as the background is one flat colour and the first pixel
  // is enough.
  const auto load = [&] {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0, n = 0;
    return stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                                 &w, &h, &n, 4);
  };
  ASSERT_TRUE(platform->saveScreenshot(path));
  unsigned char* px = load();
  ASSERT_NE(px, nullptr);
  EXPECT_GT(px[0], 240) << "red, as drawn";
  EXPECT_LT(px[2], 15);
  stbi_image_free(px);
  platform->frame();
  // The same path is written again, so the blue read below also shows that the earlier red file
  // was replaced.
  ASSERT_TRUE(platform->saveScreenshot(path));
  px = load();
  ASSERT_NE(px, nullptr);
  EXPECT_LT(px[0], 15) << "the next frame drawn is the one kept";
  EXPECT_GT(px[2], 240);
  stbi_image_free(px);
}

}  // namespace
}  // namespace rtest
