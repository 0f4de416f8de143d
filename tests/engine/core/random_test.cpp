// The random generator: ranges, reproducibility.
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>

using eng::Random;

TEST(Random, IntegerRangeExcludesUpperBoundAndCoversAll) {
  Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    // The upper bound is left out, so only -1, 0 and 1 can come; 2000 draws make missing one of
    // them practically impossible.
    int v = r.range(-1, 2);
    ASSERT_GE(v, -1);
    ASSERT_LT(v, 2);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 3u);
  // An empty range gives back its bound.
  EXPECT_EQ(r.range(5, 5), 5);
}

TEST(Random, RealsStayInUnitInterval) {
  Random r(1);
  for (int i = 0; i < 10000; ++i) {
    float v = r.value();
    ASSERT_GE(v, 0.0f);
    // Exactly 1 is allowed here, unlike the integer range's upper bound.
    ASSERT_LE(v, 1.0f);
  }
}

TEST(Random, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const auto x = a.next();
    EXPECT_EQ(x, b.next());
    // One differing draw in the hundred is enough.
    differs |= x != c.next();
  }
  EXPECT_TRUE(differs);
}
