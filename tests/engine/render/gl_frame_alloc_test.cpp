// Once a scene has been drawn, its frames allocate nothing of ours in the window either:
// gathering, batching, sorting and the uploads of instances, particles and the overlay reuse
// their buffers while the camera moves, particles burst and meshes come and go.
#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/mesh_shapes.h"
#include "engine/render/yaw_sectors.h"
#include "gl_fixture.h"
#include "tests/support/alloc_probe/alloc_probe.h"

namespace rtest {
namespace {

// Builds one mixed scene, runs 90 frames to warm it, then runs the same 90 frame numbers again
// under an allocation probe and expects a count of zero. The camera path, the bursts and the
// ball's visibility depend on the frame number alone, so the measured pass asks for what the warm
// one did. The rings made here go through sortByYaw, which brings meshes split into yaw classes
// into the scene.
eng::MeshPtr ringSortedByYaw() {
  const eng::Mesh ring = eng::buildArcPrism({.innerRadius = 0.4f,
                                             .outerRadius = 1.5f,
                                             .startAngle = 0,
                                             .span = 300,
                                             .thickness = 0.2f,
                                             .segmentsPerDegree = 0.25f});
  const std::array<eng::YawClass, 2> classes{{{1.5f, 3.0f}, {1.5f, 25.0f}}};
  return std::make_shared<const eng::Mesh>(
      eng::sortByYaw(ring, classes, [](const eng::MeshVertex& a, const eng::MeshVertex&, const eng::MeshVertex&) {
        // The first vertex alone picks the triangle's class: one on the outer rim, at 1.5, goes to
        // class 0, one on the inner rim, at 0.4, to class 1.
        return std::hypot(a.position.x, a.position.z) > 1.4f ? 0 : 1;
      }));
}

TEST_F(GlTest, FramesOfAWarmSceneAllocateNothing) {
  addGradient({0.5f, 0.7f, 0.9f, 1}, {0.9f, 0.9f, 1, 1});
  eng::Camera* cam = addCamera({0, 3, -7}, {0, 0, 0}, 45);
  world->createObject("Light").addComponent<eng::DirectionalLight>();
  eng::MeshCache& meshes = eng::MeshCache::instance();
  const eng::MaterialPtr solid = eng::makeMaterial({.color = {0.2f, 0.4f, 0.9f, 1}});
  const eng::MeshPtr box = meshes.box({.size = {0.3f, 0.3f, 0.3f}});
  for (int i = 0; i < 12; ++i) addMesh("Box", box, solid, {-1.65f + 0.3f * static_cast<float>(i), 1.2f, 0});
  eng::MeshRenderer* ball =
      addMesh("Ball", meshes.sphere({.radius = 0.3f}), eng::makeMaterial({.color = {1, 0.5f, 0.1f, 1}}), {0, 0.6f, 0});
  // The rings get a mesh and a material of their own on each pass, unlike the twelve boxes above,
  // which share both.
  for (int r = 0; r < 6; ++r) {
    eng::MeshRenderer* ring = addMesh("Ring", ringSortedByYaw(),
                                      eng::makeMaterial({.color = {0.3f, 0.3f, 0.9f, 1}, .highlightPerVertex = true}),
                                      {0, -0.3f * static_cast<float>(r), 0});
    ring->transform().setEulerAngles({0, 40.0f * static_cast<float>(r), 0});
  }
  addMesh("Glass", box, eng::makeMaterial({.color = {0.8f, 0.9f, 1, 0.4f}, .transparent = true}), {0.8f, 0.4f, -0.8f});
  addMesh("Splat", meshes.quad({}), eng::makeMaterial({.color = {1, 0.4f, 0, 1}, .depthBias = 1}), {0, 0.1f, 0});
  eng::GameObject& fx = world->createObject("Burst");
  auto* burst = fx.addComponent<eng::ParticleEmitter>(eng::ParticleEmitterDesc{.capacity = 64});
  eng::DrawList2D hud;
  const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const glm::vec2 quad[4] = {{20, 20}, {120, 20}, {120, 120}, {20, 120}};
  hud.addQuad(quad, uv, {1, 1, 1, 1});
  platform->setOverlay(&hud);

  auto frame = [&](int n) {
    // Frame 89 reaches 6.23 radians, just short of a full turn, so one pass sees the scene from
    // nearly all round.
    const float a = 0.07f * static_cast<float>(n);
    const glm::vec3 eye(7 * std::sin(a), 3, -7 * std::cos(a));
    cam->transform().setPosition(eye);
    cam->transform().setRotation(glm::quatLookAtLH(glm::normalize(-eye), glm::vec3(0, 1, 0)));
    if (n % 10 == 0) burst->emit(24);
    // The ball is hidden on frames 0, 3, 6 and so on, which changes the set of drawn meshes during
    // the measured pass too.
    ball->gameObject().setActive(n % 3 != 0);
    platform->frame();
  };
  // Warm: every buffer grows to what the scene needs, and the driver builds its programs.
  for (int n = 0; n < 90; ++n) frame(n);
  probe::AllocProbe probe;
  for (int n = 0; n < 90; ++n) frame(n);
  EXPECT_EQ(probe.count(), 0u);
  // An empty picture would also allocate nothing, so the last frame must have had real work in it.
  EXPECT_GT(platform->renderer().lastStats().opaqueDraws, 6);
}

}  // namespace
}  // namespace rtest
