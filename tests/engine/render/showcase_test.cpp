// A small tower scene with every render feature at once — gradient sky, lit rings with a
// see-through piece, the ball with its shadow and a paint splat, a particle burst and a HUD
// bar — checked at a few telling pixels. Set RF_RENDER_SCREENSHOT=FILE.png to keep the picture.
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>

#include "gl_fixture.h"

namespace rtest {
namespace {

constexpr float kPitch = 0.18f;
constexpr float kTopRing = 1.5f;
constexpr float kRingThickness = 0.11f;
// The ball's centre is at 1.5 + 0.055 + 0.2 = 1.755, so a ball of radius 0.2 rests on the top
// ring. The 1.5 repeats kTopRing and the 0.2 repeats the sphere's radius in build(); change them
// together.
const glm::vec3 kBall(0, 1.5f + kRingThickness * 0.5f + 0.2f, -1.286f);

class Showcase : public GlTest {
 protected:
  // Fills the world and hands the overlay to the platform; it has to run before draw() and before
  // at(), which needs `cam`.
  void build() {
    addGradient({0.50f, 0.76f, 0.97f, 1}, {0.99f, 0.87f, 0.90f, 1});
    cam = addCamera({0, 4.1f, -6.9f}, {0, 0.55f, 0}, 40.0f);
    eng::GameObject& lo = world->createObject("Light");
    // The light heads right, down and away from the camera, so it reaches the ball from the upper
    // left on the near side. quatLookAtLH needs a unit direction, hence the normalize.
    lo.transform().setRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.45f, -0.8f, 0.5f)), glm::vec3(0, 1, 0)));
    auto* light = lo.addComponent<eng::DirectionalLight>();
    light->color = {1.0f, 0.97f, 0.93f, 1};
    auto* settings = world->createObject("Settings").addComponent<eng::RenderSettings>();
    settings->ambientColor = {0.93f, 0.95f, 1.0f, 1};

    eng::MeshCache& meshes = eng::MeshCache::instance();
    // The radius of 0.46 exceeds the rings' inner radius of 0.44, so the pieces sink slightly into
    // the pole and no slit shows between them.
    addMesh("Pole", meshes.cylinder({.radius = 0.46f, .height = 8}),
            eng::makeMaterial({.color = {0.97f, 0.95f, 0.92f, 1}}), {0, kTopRing - 4 + 0.3f, 0});
    eng::MaterialPtr solid = eng::makeMaterial({.color = {0.22f, 0.70f, 0.76f, 1}, .specular = 0.45f});
    eng::MaterialPtr glass =
        eng::makeMaterial({.color = {0.85f, 0.96f, 1.0f, 0.38f}, .transparent = true, .specular = 0.8f});
    eng::MaterialPtr danger = eng::makeMaterial({.color = {0.96f, 0.30f, 0.36f, 1}, .specular = 0.5f});
    for (int ring = 0; ring < 12; ++ring) {
      eng::GameObject& r = world->createObject("Ring");
      r.transform().setPosition({0, kTopRing - kPitch * static_cast<float>(ring), 0});
      // Each ring is turned 23 degrees further than the one above, so the gaps do not line up in a
      // column.
      r.transform().setEulerAngles({0, static_cast<float>(ring) * 23.0f, 0});
      for (int piece = 0; piece < 8; ++piece) {
        const bool gap = piece == 3;
        if (gap) continue;
        // Piece 6 is glass in each of the 12 rings, and piece 1 is the danger colour on rings 1,
        // 4, 7 and 10. With piece 3 left out, a ring has seven pieces.
        eng::MaterialPtr m = piece == 6 ? glass : (piece == 1 && ring % 3 == 1 ? danger : solid);
        eng::GameObject& p = world->createObject("Piece", &r.transform());
        // Slots are 45 degrees wide and a piece fills 42 of them, starting 1.5 in: piece 0 covers
        // 1.5 to 43.5 and piece 1 starts at 46.5, leaving a 3 degree slit.
        p.addComponent<eng::MeshRenderer>(meshes.arcPrism({.innerRadius = 0.44f,
                                                           .outerRadius = 1.75f,
                                                           .startAngle = piece * 45.0f + 1.5f,
                                                           .span = 42.0f,
                                                           .thickness = kRingThickness}),
                                          m);
      }
    }
    auto* ballRenderer =
        addMesh("Ball", meshes.sphere({.radius = 0.2f}),
                eng::makeMaterial({.color = {1.0f, 0.56f, 0.20f, 1}, .specular = 0.6f, .shininess = 48}), kBall);
    ball = &ballRenderer->gameObject();

    const float top = kTopRing + kRingThickness * 0.5f;
    // This quad and the splat lie exactly in the plane of the ring's top face. Their depth biases
    // decide what wins there; without them the surfaces would flicker against each other.
    addMesh("Shadow", meshes.quad({.size = {0.5f, 0.5f}}),
            eng::makeMaterial({.color = {0.05f, 0.1f, 0.2f, 0.35f},
                               .texture = eng::softShadowTexture(),
                               .transparent = true,
                               .unlit = true,
                               .depthBias = 2}),
            {kBall.x, top, kBall.z});
    eng::MeshRenderer* splat = addMesh("Splat", meshes.quad({.size = {0.55f, 0.55f}}),
                                       eng::makeMaterial({.color = {1.0f, 0.56f, 0.20f, 0.95f},
                                                          .texture = eng::splatTexture(3),
                                                          .transparent = true,
                                                          .unlit = true,
                                                          .depthBias = 3}),
                                       {0.55f, top, -1.05f});
    splat->transform().setEulerAngles({0, 35, 0});

    eng::GameObject& fx = world->createObject("Burst");
    fx.transform().setPosition(kBall + glm::vec3(0, -0.15f, 0));
    burst = fx.addComponent<eng::ParticleEmitter>(eng::ParticleEmitterDesc{.capacity = 48,
                                                                           .coneAngle = 70,
                                                                           .speedMin = 1.2f,
                                                                           .speedMax = 2.4f,
                                                                           .lifetimeMin = 0.6f,
                                                                           .lifetimeMax = 0.9f,
                                                                           .gravity = {0, -6, 0},
                                                                           .startColor = {1.0f, 0.62f, 0.25f, 1},
                                                                           .endColor = {1.0f, 0.85f, 0.55f, 0},
                                                                           .startSize = 0.09f,
                                                                           .endSize = 0.03f,
                                                                           .seed = 4});
    burst->emit(32);
    // 0.12 s spreads the burst by up to about 0.29 units, yet is well short of the shortest life
    // of 0.6, so all 32 particles are still there.
    burst->simulate(0.12f);

    // A HUD progress bar: track and fill with round ends.
    hud.clear();
    // The track goes in first so that the fill is painted over it.
    addBar({70, 70}, {470, 70}, 14, {1, 1, 1, 0.55f});
    addBar({70, 70}, {300, 70}, 14, {1.0f, 0.56f, 0.20f, 1});
    // The platform is given a pointer to this fixture's member, so the test detaches it before the
    // fixture goes away.
    platform->setOverlay(&hud);
  }

  // `radius` is half the bar's height and is applied along y alone, so a and b must share the same
  // y, with a on the left.
  void addBar(glm::vec2 a, glm::vec2 b, float radius, const glm::vec4& color) {
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const glm::vec2 q[4] = {{a.x, a.y - radius}, {b.x, b.y - radius}, {b.x, b.y + radius}, {a.x, a.y + radius}};
    hud.addQuad(q, uv, color);
    for (int side = 0; side < 2; ++side) {
      glm::vec2 rim[17];
      const glm::vec2 c = side ? b : a;
      for (int i = 0; i < 17; ++i) {
        // 17 points 11.25 degrees apart run from 90 to 270 degrees, the left half circle round a.
        // Adding pi turns it into the right half for b. The first and last points meet the quad's
        // corners.
        const float t = glm::radians(90.0f + 180.0f * static_cast<float>(i) / 16.0f) + (side ? glm::pi<float>() : 0.0f);
        rim[i] = c + glm::vec2(std::cos(t), std::sin(t)) * radius;
      }
      hud.addFan(c, rim, 17, color);
    }
  }

  // The size must match the picture draw() returns, or the wrong pixel is read. It gives whatever
  // was drawn at that spot, which is p's own surface only if nothing covers it, and p must project
  // inside the image.
  glm::vec4 at(const eng::Image& img, const glm::vec3& p) {
    const glm::vec3 s = cam->worldToScreen(p, {540, 960});
    return pixel(img, static_cast<int>(s.x), static_cast<int>(s.y));
  }

  eng::Camera* cam = nullptr;
  eng::GameObject* ball = nullptr;
  eng::ParticleEmitter* burst = nullptr;
  eng::DrawList2D hud;
};

TEST_F(Showcase, DrawsTheTowerScene) {
  build();
  const eng::Image img = draw();
  if (const char* path = std::getenv("RF_RENDER_SCREENSHOT")) {
    EXPECT_TRUE(platform->saveScreenshot(path));
  }

  // Row 150 of 960 is already about 16 percent down: a linear blend has red near 0.58 instead of
  // 0.50, hence the wide tolerance.
  EXPECT_TRUE(colorNear(pixel(img, 20, 150), {0.50f, 0.76f, 0.97f}, 0.12f)) << "sky above the tower";
  // The offset is about 0.19 long, just under the ball's radius, and points at the camera's side.
  // Only the order of the channels is checked, since lighting changes their values.
  const glm::vec4 ballFront = at(img, kBall + glm::vec3(-0.06f, 0.08f, -0.16f));
  EXPECT_GT(ballFront.r, ballFront.g);
  EXPECT_GT(ballFront.g, ballFront.b);
  EXPECT_GT(luminance(at(img, kBall + glm::vec3(-0.1f, 0.1f, -0.14f))),
            luminance(at(img, kBall + glm::vec3(0.12f, -0.1f, -0.12f))))
      << "the ball is lit from the upper left";
  // x = 200 is inside the fill, which ends at 300 before its round cap. The fill is opaque, so the
  // track beneath must not tint it.
  EXPECT_TRUE(colorNear(pixel(img, 200, 70), {1.0f, 0.56f, 0.20f}, 0.02f)) << "the HUD fill";
  EXPECT_GT(platform->renderer().lastStats().particles, 0);
  // The rings hold 12 glass pieces, and the shadow and splat bring the transparent objects to 14,
  // so one draw per glass piece would not be enough.
  EXPECT_GT(platform->renderer().lastStats().transparentDraws, 12);
  platform->setOverlay(nullptr);
}

}  // namespace
}  // namespace rtest
