// Render components without a renderer (as headless runs use them): camera projection in the
// left-handed world, particle bursts and simulation, and which renderers count as shown.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace {

struct ScreenCase {
  const char* name;
  float yaw;        // camera yaw, degrees
  glm::vec3 point;  // world
  int dx, dy;       // expected side of the centre on screen: -1, 0, +1 (pixels, y down)
};

// Adds nothing to the base; it exists so that TEST_P has a suite name to hang the cases on.
class CameraScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CameraScreen, ProjectsLeftHanded) {
  eng::World world;
  eng::GameObject& o = world.createObject("Camera");
  o.transform().setEulerAngles({0, GetParam().yaw, 0});
  auto* cam = o.addComponent<eng::Camera>();
  const glm::vec2 vp(540, 960);
  const glm::vec3 s = cam->worldToScreen(GetParam().point, vp);
  // Turns a coordinate into a side with a dead zone of one pixel round the centre: with c = 270,
  // 270.6 gives 0 and 271.5 gives 1. This keeps float rounding from deciding the centred cases.
  auto side = [](float v, float c) { return v > c + 1 ? 1 : (v < c - 1 ? -1 : 0); };
  EXPECT_EQ(side(s.x, vp.x / 2), GetParam().dx) << s.x;
  EXPECT_EQ(side(s.y, vp.y / 2), GetParam().dy) << s.y;
  EXPECT_GT(s.z, 0);
}

// The last argument names each case after its `name` field, so names must be unique and hold only
// characters that googletest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(
    Render, CameraScreen,
    ::testing::Values(ScreenCase{"ahead", 0, {0, 0, 5}, 0, 0}, ScreenCase{"right", 0, {1, 0, 5}, 1, 0},
                      ScreenCase{"up", 0, {0, 1, 5}, 0, -1}, ScreenCase{"left", 0, {-1, 0, 5}, -1, 0},
                      // Yaw 90 looks along +x; its right is then -z.
                      ScreenCase{"turnedAhead", 90, {5, 0, 0}, 0, 0}, ScreenCase{"turnedRight", 90, {5, 0, -1}, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, BehindTheCameraHasNegativeDepthAndMainPicksHighestDepth) {
  eng::World world;
  auto* a = world.createObject("A").addComponent<eng::Camera>();
  eng::GameObject& bo = world.createObject("B");
  auto* b = bo.addComponent<eng::Camera>();
  b->depth = 2;
  EXPECT_LT(a->worldToScreen({0, 0, -3}, {100, 100}).z, 0);
  EXPECT_EQ(eng::Camera::main(world), b);
  // With B inactive its higher depth no longer counts, and the choice falls back to A.
  bo.setActive(false);
  EXPECT_EQ(eng::Camera::main(world), a);
  eng::World other;
  EXPECT_EQ(eng::Camera::main(other), nullptr);
}

TEST(MeshRenderer, ListedFromCreationToDestructionAndShownOnlyWhenActive) {
  eng::World world;
  eng::GameObject& parent = world.createObject("Ring");
  eng::GameObject& piece = world.createObject("Piece", &parent.transform());
  auto* r = piece.addComponent<eng::MeshRenderer>(eng::MeshCache::instance().box({}), eng::makeMaterial());
  // Compares pointers without following them, which matters for the last call, made once r has
  // been destroyed.
  auto listed = [&] {
    for (auto* x : eng::MeshRenderer::all())
      if (x == r) return true;
    return false;
  };
  EXPECT_TRUE(listed());
  EXPECT_TRUE(r->isActiveAndEnabled());
  // Only the parent is switched off here; the piece must count as hidden through its ancestor,
  // while its own flags stay as they were.
  parent.setActive(false);
  EXPECT_FALSE(r->isActiveAndEnabled());
  parent.setActive(true);
  r->setEnabled(false);
  EXPECT_FALSE(r->isActiveAndEnabled());
  world.destroy(&piece);
  world.flushDestroyed();
  EXPECT_FALSE(listed());
}

TEST(MeshRenderer, OwnMaterialCopiesTheSharedOneOnce) {
  eng::World world;
  eng::MaterialPtr shared = eng::makeMaterial({.color = {1, 0, 0, 1}});
  auto* a = world.createObject("A").addComponent<eng::MeshRenderer>(eng::MeshCache::instance().box({}), shared);
  auto* b = world.createObject("B").addComponent<eng::MeshRenderer>(eng::MeshCache::instance().box({}), shared);
  eng::Material& own = a->ownMaterial();
  own.color = {0, 1, 0, 1};
  // A second call must hand back the same copy, or changes made through the first reference would
  // be lost.
  EXPECT_EQ(&own, &a->ownMaterial());
  EXPECT_EQ(shared->color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(b->material(), shared);
  // A theme swap replaces the private copy; the next ownMaterial() copies the new one.
  eng::MaterialPtr theme = eng::makeMaterial({.color = {0, 0, 1, 1}});
  a->setMaterial(theme);
  EXPECT_EQ(a->material(), theme);
  // The local `theme` keeps its material alive, so a different address means a real copy. This
  // call also makes that copy, which is what material() returns on the next line.
  EXPECT_NE(&a->ownMaterial(), theme.get());
  EXPECT_EQ(a->material()->color, theme->color);
}

class Particles : public ::testing::Test {
 protected:
  eng::ParticleEmitter* make(const eng::ParticleEmitterDesc& d) {
    object = &world.createObject("Fx");
    // Placed before the emitter is added, because one with burstOnEnable spawns particles as soon
    // as it is attached.
    object->transform().setPosition({1, 2, 3});
    return object->addComponent<eng::ParticleEmitter>(d);
  }
  eng::World world;
  // Points at the object from the latest make(); an earlier one stays in the world but is no
  // longer reachable from here.
  eng::GameObject* object = nullptr;
};

TEST_F(Particles, EmitStopsAtCapacityWithoutGrowingStorage) {
  auto* e = make({.capacity = 8});
  // An unchanged data pointer and capacity at the end show that the vector did not reallocate. The
  // two emits ask for 10 particles and the cap leaves 8.
  const eng::Particle* storage = e->particles().data();
  const std::size_t capacity = e->particles().capacity();
  e->emit(5);
  e->emit(5);
  EXPECT_EQ(e->aliveCount(), 8u);
  for (int i = 0; i < 50; ++i) {
    e->simulate(0.1f);
    e->emit(3);
  }
  EXPECT_EQ(e->particles().data(), storage);
  EXPECT_EQ(e->particles().capacity(), capacity);
}

TEST_F(Particles, LiveTheirLifetimeUnderGravityAndFadeStartToEnd) {
  // Zero speed and equal lifetime limits take the randomness out of motion and age, so the
  // particles can be checked against worked values.
  auto* e = make({.capacity = 16,
                  .speedMin = 0,
                  .speedMax = 0,
                  .lifetimeMin = 1,
                  .lifetimeMax = 1,
                  .gravity = {0, -10, 0},
                  .startColor = {1, 0, 0, 1},
                  .endColor = {0, 0, 1, 0},
                  .startSize = 1,
                  .endSize = 0});
  e->emit(4);
  for (const eng::Particle& p : e->particles()) EXPECT_EQ(p.position, glm::vec3(1, 2, 3));
  // 30 steps of 1/60 s make half of the one-second life, so colour and size should be midway
  // between start and end.
  for (int i = 0; i < 30; ++i) e->simulate(1.0f / 60.0f);
  ASSERT_EQ(e->aliveCount(), 4u);
  const eng::Particle& p = e->particles()[0];
  // The exact fall gives 2 - 1.25 = 0.75. Stepping velocity and position at 60 Hz can differ from
  // that by about 10 * 0.5 / 60 / 2 = 0.042, which the tolerance covers.
  EXPECT_NEAR(p.position.y, 2.0f - 0.5f * 10.0f * 0.25f, 0.05f);  // half a second of fall
  EXPECT_NEAR(p.position.x, 1.0f, 1e-5f);
  const glm::vec4 c = e->colorOf(p);
  EXPECT_NEAR(c.r, 0.5f, 1e-3f);
  EXPECT_NEAR(c.b, 0.5f, 1e-3f);
  EXPECT_NEAR(c.a, 0.5f, 1e-3f);
  // Dividing by the particle's own scale leaves just the fade from 1 to 0.
  EXPECT_NEAR(e->sizeOf(p) / p.sizeScale, 0.5f, 1e-3f);
  // 61 steps in total, one past the full second, so rounding in the summed time cannot leave a
  // particle barely alive.
  for (int i = 0; i < 31; ++i) e->simulate(1.0f / 60.0f);
  EXPECT_EQ(e->aliveCount(), 0u);
}

TEST_F(Particles, StartWithinTheConeAtTheirSpeed) {
  auto* e = make({.capacity = 200, .direction = {0, 1, 0}, .coneAngle = 20, .speedMin = 2, .speedMax = 3});
  e->emit(200);
  for (const eng::Particle& p : e->particles()) {
    const float speed = glm::length(p.velocity);
    EXPECT_GE(speed, 2.0f - 1e-4f);
    EXPECT_LE(speed, 3.0f + 1e-4f);
    // y over speed is the cosine of the angle from straight up. Cosine falls as the angle grows,
    // so at least cos 20, about 0.94, means within 20 degrees.
    EXPECT_GE(p.velocity.y / speed, std::cos(glm::radians(20.0f)) - 1e-4f);
  }
}

TEST_F(Particles, BurstOnEnableAndSimulatedByTheWorldFrame) {
  // With no gravity, the movement checked below has to come from the particles' own speed.
  auto* e = make({.capacity = 32, .burstOnEnable = 12, .gravity = {0, 0, 0}});
  EXPECT_EQ(e->aliveCount(), 12u);
  const glm::vec3 before = e->particles()[0].position;
  world.frame(1.0f / 60.0f);
  EXPECT_NE(e->particles()[0].position, before);
  // Without this the old 12 could remain and a second burst would make 24, which still fits the
  // capacity of 32.
  e->clear();
  object->setActive(false);
  object->setActive(true);
  EXPECT_EQ(e->aliveCount(), 12u);
}

TEST_F(Particles, SameSeedSameBurst) {
  auto* a = make({.capacity = 10, .seed = 9});
  auto* b = make({.capacity = 10, .seed = 9});
  a->emit(10);
  b->emit(10);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
}

}  // namespace
