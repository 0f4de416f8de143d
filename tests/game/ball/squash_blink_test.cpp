// The ball's two timed looks, driven frame by frame on the real ball: the squash after a
// bounce (length and shape) and the invincible blink after a revive (rate and length).
#include <gtest/gtest.h>

#include <vector>

#include "game/ball/ball_controller.h"
#include "game/play/game_play.h"
#include "tests/game/ball/ball_fixture.h"

namespace rf {
namespace {

// 1/64 s is exact in binary, so sums of frames land exactly on the rule's times.
constexpr float kFrame = 1.0f / 64.0f;

class BallLooks : public test::BallFixture {
 protected:
  void SetUp() override {
    BallFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(ball->aniTransform, nullptr);
    ASSERT_NE(ball->bodyObj, nullptr);
  }
  // The ball's own frame only: the world's physics would bounce it and restart the squash.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) ball->update(kFrame);
  }
};

TEST_F(BallLooks, SquashFollowsTheCurveOnXWithYTwoMinusItAndEndsAfterPointEightSeconds) {
  ASSERT_FALSE(ball->donghuaAnimation.empty());
  ball->Bounce();
  ASSERT_TRUE(ball->squashing);
  for (int frame = 1; frame <= 51; ++frame) {  // 51/64 s is the last frame within 0.8 s
    Frames(1);
    const float x = ball->donghuaAnimation.evaluate(frame * kFrame);
    const glm::vec3 s = ball->aniTransform->localScale();
    ASSERT_NEAR(s.x, x, 1e-5f) << "frame " << frame;
    ASSERT_NEAR(s.y, 2.0f - x, 1e-5f) << "frame " << frame;
    ASSERT_FLOAT_EQ(s.z, 1.0f) << "frame " << frame;
  }
  EXPECT_TRUE(ball->squashing);
  Frames(1);  // 52/64 s: past 0.8 s
  EXPECT_FALSE(ball->squashing);
  EXPECT_EQ(ball->aniTransform->localScale(), glm::vec3(1));
  EXPECT_EQ(ball->squashTime, 0);
}

TEST_F(BallLooks, ABounceDuringTheSquashDoesNotRestartIt) {
  ball->Bounce();
  Frames(40);
  ball->fixedUpdate(kFrame);
  ball->Bounce();
  Frames(12);  // 52 frames since the first bounce
  EXPECT_FALSE(ball->squashing);
}

// Revived: the body is hidden and shown in turns, the ramp moving 10 per second, so with
// 1/64 s frames (10/64 a frame) each half lasts 7 frames; after 1.5 s it stays shown.
TEST_F(BallLooks, TheReviveBlinkTogglesTheBodyEverySevenFramesForOneAndAHalfSeconds) {
  ball->GetLife();
  std::vector<int> toggles;
  bool shown = ball->bodyObj->activeSelf();
  ASSERT_TRUE(shown);
  int endedAt = 0;
  for (int frame = 1; frame <= 120; ++frame) {
    Frames(1);
    if (ball->bodyObj->activeSelf() != shown) {
      shown = !shown;
      toggles.push_back(frame);
    }
    if (!endedAt && !ball->wudi) endedAt = frame;
  }
  // Shown at 7 (already so), hidden at 14, shown at 21, ...; the end comes in a shown half.
  EXPECT_EQ(toggles, (std::vector<int>{14, 21, 28, 35, 42, 49, 56, 63, 70, 77, 84, 91}));
  EXPECT_EQ(endedAt, 97) << "1.5 s is 96 frames; the blink ends in the first frame past it";
  EXPECT_TRUE(ball->bodyObj->activeSelf());
  EXPECT_EQ(ball->wudiTime, 0);
}

TEST_F(BallLooks, TheNextBlinkGoesOnFromWhereTheLastOneLeftItsRamp) {
  ball->GetLife();
  Frames(97);
  const float level = ball->blinkLevel;
  const bool half = ball->blinkShown;
  ball->wudi = true;  // the shield takes a hit: invincible again
  Frames(1);
  EXPECT_FLOAT_EQ(ball->blinkLevel, level + (half ? -1 : 1) * 10 * kFrame);
}

TEST_F(BallLooks, TheFrameThatEndsTheSquashSkipsTheBlink) {
  ball->GetLife();
  ball->Bounce();
  Frames(51);
  const float before = ball->wudiTime;
  Frames(1);  // the squash ends
  EXPECT_FALSE(ball->squashing);
  EXPECT_EQ(ball->wudiTime, before);
  Frames(1);
  EXPECT_FLOAT_EQ(ball->wudiTime, before + kFrame);
}

}  // namespace
}  // namespace rf
