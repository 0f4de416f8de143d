// Animation curves: key values are hit, ends are clamped.
#include "engine/core/curve.h"

#include <gtest/gtest.h>

// Checks that a curve meets its keys, holds the end values outside them and stays between
// neighbours, in whatever order keys arrive.
TEST(AnimationCurve, PassesThroughKeysAndClampsOutside) {
  eng::AnimationCurve c({{0, 1}, {0.2f, 1.3f}, {0.5f, 0.85f}, {0.8f, 1}});
  EXPECT_FLOAT_EQ(c.evaluate(-1), 1);
  EXPECT_FLOAT_EQ(c.evaluate(0.2f), 1.3f);
  EXPECT_FLOAT_EQ(c.evaluate(0.5f), 0.85f);
  EXPECT_FLOAT_EQ(c.evaluate(5), 1);
  const float mid = c.evaluate(0.35f);
  EXPECT_LT(mid, 1.3f);
  EXPECT_GT(mid, 0.85f);
}

TEST(AnimationCurve, KeysAddedOutOfOrderAreSorted) {
  eng::AnimationCurve c;
  c.addKey(1, 0);
  c.addKey(0, 0);
  c.addKey(0.3f, 0.05f);
  // Added last but in time between the other two, so sorting puts it at index 1.
  EXPECT_FLOAT_EQ(c.keys()[1].time, 0.3f);
  EXPECT_NEAR(c.evaluate(0.3f), 0.05f, 1e-6f);
}
