// Camera shake: offsets appear only while shaking, stay within magnitude x influence, follow
// the fade envelope, add up across shakes and are applied around the rest placement.
#include "engine/shake/shake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "tests/support/alloc_probe/alloc_probe.h"

namespace {

using namespace eng;

// A fixed step lets the tests count in frames: 0.8 s is 48 of them.
constexpr float kDt = 1.0f / 60.0f;
const glm::vec3 kRest(0, 3, -6);

float maxAbs(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

class ShakeTest : public ::testing::Test {
 protected:
  World world;
  // The initialisers run in declaration order: makeCamera needs world, and shaker needs camera.
  // Moving one of these members above what it uses would read it before it exists.
  GameObject& camera = makeCamera("Camera");
  CameraShaker* shaker = camera.getComponent<CameraShaker>();

  GameObject& makeCamera(const char* name) {
    GameObject& o = world.createObject(name);
    // The placement has to be set before the object's first frame, because that is when the shaker
    // takes it as the rest.
    o.transform().setLocalPosition(kRest);
    o.transform().setLocalEulerAngles({20, 0, 0});
    o.addComponent<CameraShaker>();
    return o;
  }
  void SetUp() override { world.frame(kDt); }  // start: the rest placement is captured
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(kDt);
  }
};

TEST_F(ShakeTest, OffsetOnlyWhileShakingThenBackToRestExactly) {
  const glm::quat restRotation = camera.transform().localRotation();
  frames(10);
  EXPECT_EQ(shaker->positionOffset(), glm::vec3(0.0f));
  EXPECT_EQ(camera.transform().localPosition(), kRest);

  shaker->shakeOnce(2, 2, 0, 0.8f);  // the ring-break jolt
  float peak = 0;
  int still = 0;
  for (int i = 0; i < 40; ++i) {  // the first half of the fade-out
    frames(1);
    peak = std::max(peak, maxAbs(shaker->positionOffset()));
    if (shaker->positionOffset() == glm::vec3(0.0f)) ++still;
  }
  EXPECT_EQ(still, 0);
  EXPECT_GT(peak, 0.02f);  // visible...
  EXPECT_GT(maxAbs(shaker->rotationOffset()), 0.0f);

  // With the 40 frames above this makes 49, one more than the 48 in 0.8 s, which leaves room for
  // rounding in the summed time.
  frames(9);  // 0.8 s in all
  EXPECT_EQ(shaker->shakeCount(), 0u);
  EXPECT_EQ(shaker->positionOffset(), glm::vec3(0.0f));
  EXPECT_EQ(shaker->rotationOffset(), glm::vec3(0.0f));
  EXPECT_EQ(camera.transform().localPosition(), kRest);
  EXPECT_NEAR(glm::dot(camera.transform().localRotation(), restRotation), 1.0f, 1e-6f);
}

TEST_F(ShakeTest, StaysWithinMagnitudeTimesInfluenceAndFollowsTheEnvelope) {
  struct Case {
    float magnitude, roughness, fadeIn, fadeOut;
  };
  const Case cases[] = {{2, 2, 0, 0.8f}, {1, 10, 0.3f, 0.5f}, {4, 0.5f, 0.1f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.magnitude << " " << c.roughness << " " << c.fadeIn << " " << c.fadeOut);
    shaker->shakeOnce(c.magnitude, c.roughness, c.fadeIn, c.fadeOut);
    const ShakeInstance* s = nullptr;
    // The previous case ran until shakeCount was 0, so the shake just started is the one active
    // instance.
    for (const ShakeInstance& i : shaker->instances())
      if (i.active) s = &i;
    ASSERT_NE(s, nullptr);
    float last = s->fade;
    float time = 0;
    while (shaker->shakeCount() > 0) {
      frames(1);
      time += kDt;
      // This also bounds the loop: a shake that never ended would fail here instead of spinning
      // forever.
      ASSERT_LT(time, c.fadeIn + c.fadeOut + 0.1f);
      // A slot that has gone inactive counts as fully faded, whatever fade value it still holds.
      const float fade = s->active ? s->fade : 0.0f;
      // The fade may not fall while fading in nor rise while fading out. The frames around the
      // peak are left out, as a step can straddle it: with a fade-in of 0.3 s, neither check
      // applies between 0.2999 and about 0.3167.
      if (time < c.fadeIn - 1e-4f) {
        EXPECT_GE(fade, last);
      } else if (time > c.fadeIn + kDt) {
        EXPECT_LE(fade, last);
      }
      last = fade;
      // The bound shrinks with the fade and is taken per axis: magnitude 2 at fade 0.5 allows an
      // offset of 1 times the influence of that axis.
      const glm::vec3 posBound = c.magnitude * fade * CameraShaker::kDefaultPositionInfluence;
      const glm::vec3 rotBound = c.magnitude * fade * CameraShaker::kDefaultRotationInfluence;
      for (int k = 0; k < 3; ++k) {
        EXPECT_LE(std::abs(shaker->positionOffset()[k]), posBound[k] + 1e-6f);
        EXPECT_LE(std::abs(shaker->rotationOffset()[k]), rotBound[k] + 1e-6f);
      }
    }
    EXPECT_NEAR(time, c.fadeIn + c.fadeOut, 2 * kDt);
  }
}

// Cameras A and B each run one shake while the fixture's camera runs both. The fixed seeds make
// the same description give the same motion on different shakers, so the sums can be compared.
TEST_F(ShakeTest, TwoShakesAddUp) {
  GameObject& a = makeCamera("A");
  GameObject& b = makeCamera("B");
  // A and B were made after the frame in SetUp, so they need one of their own to capture their
  // rest before they shake.
  frames(1);
  const ShakeDesc first{.magnitude = 2, .roughness = 2, .fadeOutSeconds = 0.8f, .seed = 11};
  const ShakeDesc second{.magnitude = 1, .roughness = 5, .fadeInSeconds = 0.2f, .fadeOutSeconds = 0.4f, .seed = 22};
  a.getComponent<CameraShaker>()->shake(first);
  b.getComponent<CameraShaker>()->shake(second);
  shaker->shake(first);
  shaker->shake(second);
  // 50 frames outlast both shakes, which end at 0.6 s and 0.8 s, so the sum is checked with two,
  // one and no shakes running.
  for (int i = 0; i < 50; ++i) {
    frames(1);
    const glm::vec3 sum =
        a.getComponent<CameraShaker>()->positionOffset() + b.getComponent<CameraShaker>()->positionOffset();
    const glm::vec3 rotSum =
        a.getComponent<CameraShaker>()->rotationOffset() + b.getComponent<CameraShaker>()->rotationOffset();
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(shaker->positionOffset()[k], sum[k], 1e-6f);
      EXPECT_NEAR(shaker->rotationOffset()[k], rotSum[k], 1e-5f);
    }
  }
}

TEST_F(ShakeTest, TransformIsRestPlusOffset) {
  const glm::quat restRotation = camera.transform().localRotation();
  shaker->shakeOnce(2, 2, 0, 0.8f);
  frames(12);
  EXPECT_EQ(camera.transform().localPosition(), kRest + shaker->positionOffset());
  // The offset is multiplied on the right, so it turns the camera about its own rested axes and
  // not the parent's. The check below takes the absolute dot product because q and -q are the same
  // rotation.
  const glm::quat expected = restRotation * Transform::fromEuler(shaker->rotationOffset());
  EXPECT_NEAR(std::abs(glm::dot(camera.transform().localRotation(), expected)), 1.0f, 1e-6f);

  // A new rest mid-shake: the shake goes on around it and settles there.
  shaker->setRestPosition({1, 1, 1});
  frames(1);
  EXPECT_EQ(camera.transform().localPosition(), glm::vec3(1, 1, 1) + shaker->positionOffset());
  frames(60);
  EXPECT_EQ(camera.transform().localPosition(), glm::vec3(1, 1, 1));
}

// 20 frames are 0.33 s, well past the 0.2 s shake. A shaker that went on writing its rest
// placement while calm would overwrite the position set here.
TEST_F(ShakeTest, CalmShakerLeavesTheCameraToOtherCode) {
  shaker->shakeOnce(2, 2, 0, 0.2f);
  frames(20);
  camera.transform().setLocalPosition({5, 5, 5});
  frames(5);
  EXPECT_EQ(camera.transform().localPosition(), glm::vec3(5, 5, 5));
}

TEST_F(ShakeTest, PausedGameFreezesTheShake) {
  shaker->shakeOnce(2, 2, 0, 0.8f);
  frames(10);
  const glm::vec3 frozen = shaker->positionOffset();
  world.time().timeScale = 0;
  // 120 frames would be 2 s of play, more than twice the shake's length, yet with timeScale 0
  // neither the offset nor the shake's age may move.
  frames(120);
  EXPECT_EQ(shaker->positionOffset(), frozen);
  EXPECT_EQ(shaker->shakeCount(), 1u);
  world.time().timeScale = 1;
  frames(60);
  EXPECT_EQ(shaker->shakeCount(), 0u);
}

// The camera must be back as soon as setEnabled returns, with no frame in between. The running
// shake is dropped too, so it is not left waiting in its slot.
TEST_F(ShakeTest, DisablingMidShakePutsTheCameraBackAtRest) {
  shaker->shakeOnce(2, 2, 0, 0.8f);
  frames(5);
  ASSERT_NE(camera.transform().localPosition(), kRest);
  shaker->setEnabled(false);
  EXPECT_EQ(camera.transform().localPosition(), kRest);
  EXPECT_EQ(shaker->shakeCount(), 0u);
}

TEST_F(ShakeTest, MoreShakesThanSlotsReplaceTheWeakest) {
  // The magnitudes are equal, so the fade alone decides which shake is weakest. After 6 frames,
  // 0.1 s, the first has used half of its 0.2 s and the second a third of its 0.3 s, so the first
  // must give up its slot.
  for (std::size_t i = 0; i < CameraShaker::kMaxShakes; ++i) shaker->shakeOnce(1, 2, 0, 0.2f + 0.1f * i);
  frames(6);
  shaker->shakeOnce(3, 2, 0, 2.0f);  // must take the slot of the most faded one
  EXPECT_EQ(shaker->shakeCount(), CameraShaker::kMaxShakes);
  bool strongPresent = false, weakestGone = true;
  for (const ShakeInstance& s : shaker->instances()) {
    strongPresent |= s.desc.magnitude == 3;
    weakestGone &= !(s.desc.fadeOutSeconds == 0.2f);
  }
  EXPECT_TRUE(strongPresent);
  EXPECT_TRUE(weakestGone);
}

TEST_F(ShakeTest, UpdatingDoesNotAllocate) {
  for (int i = 0; i < 4; ++i) shaker->shakeOnce(2, 2, 0.1f, 0.8f);
  // The probe starts after the shakes, so starting them is not counted. update is called directly
  // to keep the rest of the world's frame out, and its 60 steps also cover the end of the 0.9 s
  // shakes.
  probe::AllocProbe probe;
  for (int i = 0; i < 60; ++i) shaker->update(kDt);
  EXPECT_EQ(probe.count(), 0u);
}

TEST(SmoothNoise, BoundedZeroOnTheLatticeAndContinuous) {
  for (std::uint32_t seed : {1u, 7u, 123456u, 0xdeadbeefu}) {
    SCOPED_TRACE(seed);
    float prev = smoothNoise(-50.0f, seed), lo = 0, hi = 0;
    for (int i = 1; i <= 20000; ++i) {
      // The samples run from -50 to 50 in steps of 0.005, so negative inputs and the crossing of
      // zero are covered as well.
      const float x = -50.0f + i * 0.005f;
      const float n = smoothNoise(x, seed);
      ASSERT_LE(std::abs(n), 1.0f);
      ASSERT_LT(std::abs(n - prev), 0.05f);  // no jumps between close samples
      lo = std::min(lo, n);
      hi = std::max(hi, n);
      prev = n;
    }
    // Whole numbers are the lattice points, where the noise is exactly 0 for these seeds, hence
    // the comparison without tolerance.
    EXPECT_EQ(smoothNoise(3.0f, seed), 0.0f);
    EXPECT_LT(lo, -0.3f);  // it does move both ways
    EXPECT_GT(hi, 0.3f);
  }
  EXPECT_NE(smoothNoise(0.5f, 1), smoothNoise(0.5f, 2));
}

}  // namespace
