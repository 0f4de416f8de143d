// Easing curves: pinned ends and known values along the way.
#include <gtest/gtest.h>

#include "engine/tween/tween.h"

namespace {

using eng::Ease;
using eng::evaluateEase;

// Checks evaluateEase from three sides: its ends, points worked out by hand, and the range it
// covers in between. This list drives only the end checks, so a new curve has to be added here to
// get them; the other two tests name their curves themselves.
constexpr Ease kAll[] = {Ease::Linear,  Ease::InQuad,    Ease::OutQuad, Ease::InOutQuad, Ease::InSine,
                         Ease::OutSine, Ease::InOutSine, Ease::InBack,  Ease::OutBack,   Ease::InOutBack};

TEST(Ease, EndsAreExactAndClamped) {
  for (Ease e : kAll) {
    SCOPED_TRACE(static_cast<int>(e));
    // Compared without tolerance, so a formula that merely comes close to 0 or 1 fails. Times
    // outside 0 to 1 are clamped: InQuad at -0.5 must give 0, not 0.25.
    EXPECT_EQ(evaluateEase(e, 0.0f), 0.0f);
    EXPECT_EQ(evaluateEase(e, 1.0f), 1.0f);
    EXPECT_EQ(evaluateEase(e, -0.5f), 0.0f);
    EXPECT_EQ(evaluateEase(e, 1.5f), 1.0f);
  }
}

TEST(Ease, ValuesAlongTheCurve) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Worked out by hand from the textbook formulas (back: s = 1.70158, in-out back: s * 1.525).
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},         {Ease::Linear, 0.5f, 0.5f},        {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InQuad, 0.25f, 0.0625f},       {Ease::OutQuad, 0.5f, 0.75f},      {Ease::OutQuad, 0.25f, 0.4375f},
      {Ease::InOutQuad, 0.25f, 0.125f},     {Ease::InOutQuad, 0.5f, 0.5f},     {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InSine, 0.5f, 0.2928932f},     {Ease::OutSine, 0.5f, 0.7071068f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutBack, 0.25f, 0.8174097f},   {Ease::InOutBack, 0.5f, 0.5f},     {Ease::InOutBack, 0.25f, -0.0996818f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " t " << c.t);
    // For example, InBack at 0.5 is 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975.
    EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(Ease, BackOvershootsAndOthersStayInRange) {
  float outBackMax = 0, inBackMin = 0;
  for (int i = 0; i <= 1000; ++i) {
    const float t = i / 1000.0f;
    outBackMax = std::max(outBackMax, evaluateEase(Ease::OutBack, t));
    inBackMin = std::min(inBackMin, evaluateEase(Ease::InBack, t));
    // The back curves are left out because they leave the range by design: InOutBack is about
    // -0.0997 at 0.25.
    for (Ease e :
         {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InSine, Ease::OutSine, Ease::InOutSine}) {
      const float v = evaluateEase(e, t);
      EXPECT_GE(v, 0.0f);
      EXPECT_LE(v, 1.0f);
    }
  }
  // The usual overshoot constant gives a peak of about 10 %.
  EXPECT_NEAR(outBackMax, 1.1f, 0.002f);
  // InBack is OutBack turned about the centre, 1 - OutBack(1 - t), so a peak near 1.1 there means
  // a low near -0.1 here.
  EXPECT_NEAR(inBackMin, -0.1f, 0.002f);
}

}  // namespace
