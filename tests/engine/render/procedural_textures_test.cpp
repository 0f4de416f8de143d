// Generated pictures: deterministic per seed, and shaped as their names promise.
#include "engine/render/procedural_textures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Pixels lie row by row, four bytes each with alpha last, so (64, 64) in a 128-wide image reads
// byte (64 * 128 + 64) * 4 + 3 = 33027. Nothing checks x and y, so callers must keep them inside
// the image.
int alphaAt(const eng::Image& img, int x, int y) {
  return img
      .rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) * 4 + 3];
}

TEST(Splat, SameSeedSamePixelsOtherSeedOtherShape) {
  const eng::Image a = eng::makeSplatImage(7, 64);
  EXPECT_EQ(a.rgba, eng::makeSplatImage(7, 64).rgba);
  for (std::uint32_t other : {8u, 9u, 1000u}) EXPECT_NE(a.rgba, eng::makeSplatImage(other, 64).rgba) << other;
}

TEST(Splat, SolidCentreClearCornersAndSplashBeyondTheBlob) {
  for (std::uint32_t seed : {1u, 2u, 3u, 42u, 977u}) {
    const eng::Image img = eng::makeSplatImage(seed, 128);
    // These two asserts end the test before alphaAt() can index an image of the wrong size.
    ASSERT_EQ(img.width, 128);
    ASSERT_EQ(img.rgba.size(), 128u * 128u * 4u);
    EXPECT_EQ(alphaAt(img, 64, 64), 255);
    for (auto [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}}) EXPECT_EQ(alphaAt(img, x, y), 0);
    // Paint reaching well past the main blob: the splash arms and droplets.
    int far = 0, covered = 0;
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        // Adding 0.5 measures from the pixel's centre, and dividing by 64 makes 1 the middle of an
        // edge; a corner pixel comes to about 1.4.
        const float r = std::hypot(x + 0.5f - 64.0f, y + 0.5f - 64.0f) / 64.0f;
        if (alphaAt(img, x, y) > 128) {
          ++covered;
          if (r > 0.6f) ++far;
        }
      }
    EXPECT_GT(far, 40) << "seed " << seed;
    const float fraction = static_cast<float>(covered) / (128.0f * 128.0f);
    EXPECT_GT(fraction, 0.12f) << "seed " << seed;
    EXPECT_LT(fraction, 0.5f) << "seed " << seed;
  }
}

TEST(SoftShadow, FullAtTheCentreFadingSmoothlyToNothing) {
  const eng::Image img = eng::makeSoftShadowImage(64);
  EXPECT_GE(alphaAt(img, 32, 32), 250);
  EXPECT_EQ(alphaAt(img, 0, 32), 0);
  EXPECT_EQ(alphaAt(img, 0, 0), 0);
  // Equal neighbours pass, so flat stretches are fine, but a single step up in alpha on the way
  // out fails.
  for (int x = 33; x < 63; ++x) EXPECT_LE(alphaAt(img, x + 1, 32), alphaAt(img, x, 32));
  EXPECT_GT(alphaAt(img, 48, 32), 60);  // soft, not a hard disc edge
  EXPECT_LT(alphaAt(img, 48, 32), 230);
}

TEST(Gradient, RunsFromTopRowToBottomRow) {
  // Five rows put row 2 exactly halfway, where a channel is 127.5; the tolerance of 1 below
  // accepts rounding either way. Unequal sides also expose a swapped width and height.
  const eng::Image img = eng::makeGradientImage(3, 5, {1, 0, 0, 1}, {0, 0, 1, 1});
  auto px = [&](int x, int y, int c) {
    return img.rgba[(static_cast<std::size_t>(y) * 3 + static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)];
  };
  EXPECT_EQ(px(0, 0, 0), 255);
  EXPECT_EQ(px(2, 0, 2), 0);
  EXPECT_EQ(px(1, 4, 0), 0);
  EXPECT_EQ(px(1, 4, 2), 255);
  EXPECT_NEAR(px(1, 2, 0), 128, 1);
  EXPECT_NEAR(px(1, 2, 2), 128, 1);
}

TEST(SharedTextures, RegisteredOncePerKind) {
  EXPECT_EQ(eng::splatTexture(5), eng::splatTexture(5));
  EXPECT_NE(eng::splatTexture(5), eng::splatTexture(6));
  EXPECT_EQ(eng::softShadowTexture(), eng::softShadowTexture());
  EXPECT_NE(eng::softShadowTexture(), eng::softDotTexture());
  // The handle must also resolve to a registered texture, not just compare equal.
  EXPECT_NE(eng::TextureRegistry::instance().get(eng::softDotTexture()), nullptr);
}

}  // namespace
