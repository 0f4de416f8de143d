// Callbacks kept inline: which captures stay in the object, and that copies and moves call the
// same thing and free it once.
#include "engine/core/inline_function.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/core/core.h"

using namespace eng;

TEST(InlineFunction, SmallCapturesStayInsideLargeOnesGoToTheHeap) {
  World w;
  GameObject& o = w.createObject("o");
  Ref<GameObject> ref = &o;
  int calls = 0;
  // A Ref and a pointer or two: what the game's delayed calls capture.
  InlineFunction<void(), 48> small([ref, &calls, p = &o] {
    if (ref.get() == p) ++calls;
  });
  std::array<char, 64> big{};
  big[0] = 1;
  InlineFunction<void(), 48> large([big, &calls] { calls += big[0]; });
  EXPECT_TRUE(small.storedInline());
  EXPECT_FALSE(large.storedInline());
  small();
  large();
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(InlineFunction<void()>());
}

TEST(InlineFunction, CopiesAndMovesCallTheSameAndReleaseOnce) {
  auto owned = std::make_shared<int>(7);
  std::array<char, 64> pad{};
  for (bool inlineKind : {true, false}) {
    SCOPED_TRACE(inlineKind ? "inline" : "heap");
    InlineFunction<int(int)> f;
    if (inlineKind)
      f = [owned](int x) { return *owned + x; };
    else
      f = [owned, pad](int x) { return *owned + x + pad[0]; };
    EXPECT_EQ(owned.use_count(), 2);
    InlineFunction<int(int)> copy = f;
    EXPECT_EQ(owned.use_count(), 3);
    InlineFunction<int(int)> moved = std::move(f);
    EXPECT_FALSE(f);  // NOLINT: moved-from reads empty
    EXPECT_EQ(owned.use_count(), 3);
    EXPECT_EQ(copy(1), 8);
    EXPECT_EQ(moved(2), 9);
    copy = nullptr;
    moved = copy;
    EXPECT_EQ(owned.use_count(), 1);
  }
}

TEST(InlineFunction, TheSchedulerTakesLambdasAsBefore) {
  World w;
  GameObject& o = w.createObject("o");
  int ran = 0;
  w.scheduler().after(0.01f, [ref = Ref<GameObject>(&o), &ran] {
    if (ref) ++ran;
  });
  w.frame(1 / 60.f);
  EXPECT_EQ(ran, 1);
}
