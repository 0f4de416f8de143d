// What of a lower ring's top is kept under the ring above.
#include "game/tower/covered_top.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace rf {
namespace {

// A 30-degree standing piece as the ring templates make it: eight segments of 3.75 degrees.
eng::ArcPrismDesc Piece() {
  return {.innerRadius = 0.42f,
          .outerRadius = 1.78f,
          .startAngle = -15,
          .span = 30,
          .thickness = 0.12f,
          .segmentsPerDegree = 0.25f,
          .faces = eng::kArcTop | eng::kArcOuterWall};
}

struct Case {
  const char* what;
  float pieceYaw;
  std::vector<YawStretch> glass;
  float rim;               // expected topRim
  float openFrom, openTo;  // expected open yaws in the piece's frame (equal: none)
};

class CoveredTop : public ::testing::TestWithParam<Case> {};

TEST_P(CoveredTop, KeepsWhatTheRingAboveLeavesInView) {
  const Case& c = GetParam();
  const eng::ArcPrismDesc d = CoveredTopShape(Piece(), c.pieceYaw, c.glass);
  EXPECT_FLOAT_EQ(d.topRim, c.rim);
  EXPECT_NEAR(d.topOpenStart, c.openFrom, 1e-3f);
  EXPECT_NEAR(d.topOpenStart + d.topOpenSpan, c.openTo, 1e-3f);
  EXPECT_EQ(d.faces, Piece().faces) << "only the top changes";
}

// Glass widened by 15 degrees each way; open yaws snap outward to 3.75-degree segments.
INSTANTIATE_TEST_SUITE_P(
    Rules, CoveredTop,
    ::testing::Values(Case{"solid above", 100, {}, kSeenRim, 0, 0},
                      Case{"glass far off", 100, {{200, 60}}, kSeenRim, 0, 0},
                      Case{"glass right above", 100, {{80, 40}}, 0, 0, 0},
                      // Glass 129..189 widened to 114..204 reaches the piece (85..115) from 114: 14 in its
                      // frame, snapped down to 11.25.
                      Case{"glass reaching in from one side", 100, {{129, 60}}, kSeenRim, 11.25f, 15},
                      // Glass 24..84 widened to 9..99: up to -1 in the piece's frame, snapped up to 0.
                      Case{"glass reaching in from the other", 100, {{24, 60}}, kSeenRim, -15, 0},
                      // Across the wrap: piece at 355 (340..10), glass 19..79 widened to 4..94.
                      Case{"glass across zero yaw", 355, {{19, 60}}, kSeenRim, 7.5f, 15},
                      Case{"views through two stretches keep all between", 100, {{129, 20}, {64, 20}}, 0, 0, 0},
                      Case{"glass wider than the view through it", 100, {{0, 340}}, 0, 0, 0}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

}  // namespace
}  // namespace rf
