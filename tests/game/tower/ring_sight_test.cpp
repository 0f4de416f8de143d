// Lines of sight up through the rings above: a stretch of a deep ring is said hidden only when
// every line from it to the eye crosses a ring's solid top, and is said hidden where the rings
// the camera looks over plainly stand in the way.
#include "game/tower/ring_sight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace rf {
namespace {

constexpr float kInner = 0.42f, kOuter = 1.78f;
// The play camera over the top ring, seen from a ring `k` pitches under it.
glm::vec3 Eye(int k) { return {0.0f, 4.66f + 0.18f * static_cast<float>(k), 7.4f}; }

eng::SectorBounds Bounds(float yawLo, float yawHi, float radiusLo, float radiusHi, float yLo = -0.06f,
                         float yHi = 0.06f) {
  return {yawLo, yawHi, radiusLo, radiusHi, yLo, yHi, true};
}

float Wrap360(float a) { return std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f); }

// Exactly: whether the line from `p` to `eye` crosses the plane at `height` between the radii
// and within one of the spans.
bool CrossesInside(const glm::vec3& p, const glm::vec3& eye, const std::vector<SolidSpan>& spans, float height,
                   float radiusIn, float radiusOut) {
  const float t = (height - p.y) / (eye.y - p.y);
  const glm::vec3 q = p + (eye - p) * t;
  const float r = std::hypot(q.x, q.z);
  if (r < radiusIn || r > radiusOut) return false;
  const float yaw = Wrap360(glm::degrees(std::atan2(q.x, q.z)));
  for (const SolidSpan& s : spans)
    if (Wrap360(yaw - s.start) <= s.span) return true;
  return false;
}

struct Case {
  const char* name;
  std::vector<SolidSpan> above;  // the ring one pitch up, in this ring's frame
  eng::SectorBounds bounds;
  bool hidden;
};

// The eye looks from yaw 0 (+z): yaw 180 is the far side, 90 and 270 the flanks.
const Case kCases[] = {
    {"farSideUnderSolid", {{0, 360}}, Bounds(175, 185, 1.0f, 1.6f), true},
    {"flankUnderSolid", {{0, 360}}, Bounds(85, 95, 0.6f, 1.6f), true},
    {"frontRimSeenPastTheEdge", {{0, 360}}, Bounds(-5, 5, 1.6f, 1.78f), false},
    {"nearAxisSeenPastTheInnerEdge", {{0, 360}}, Bounds(175, 185, 0.3f, 0.6f), false},
    {"underAGap", {{200, 300}}, Bounds(175, 185, 1.0f, 1.6f), false},
    {"straddlingAGapsEdge", {{180, 180}}, Bounds(175, 185, 1.0f, 1.6f), false},
    {"inARunOfTouchingPieces", {{150, 30}, {180, 30}}, Bounds(175, 185, 1.0f, 1.6f), true},
    {"inARunAcrossZero", {{330, 30}, {0, 30}}, Bounds(-8, 8, 0.6f, 1.2f), true},
    {"pastTheEndOfARunAcrossZero", {{330, 30}, {0, 30}}, Bounds(25, 45, 0.6f, 1.2f), false},
    {"inAWideRunOnTheFlank", {{10, 160}}, Bounds(85, 95, 0.8f, 1.4f), true},
    {"reachingAboveThePlane", {{0, 360}}, Bounds(175, 185, 1.0f, 1.6f, -0.06f, 0.3f), false},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SightCase : public ::testing::TestWithParam<Case> {};

TEST_P(SightCase, HiddenAsTheRingAboveStands) {
  const Case& c = GetParam();
  const SolidTop top = MakeSolidTop(c.above, 0.24f, kInner, kOuter);
  EXPECT_EQ(HiddenBy(eng::sectorHull(c.bounds), Eye(1), top, 0.003f), c.hidden);
}

INSTANTIATE_TEST_SUITE_P(Rings, SightCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A run wider than a wedge holds a stretch anywhere in it, across the seams of its wedges.
TEST(SolidTop, WideRunsHoldAStretchAcrossTheirWedgesSeams) {
  for (float start : {0.0f, 100.0f, 250.0f}) {
    const SolidTop top = MakeSolidTop(std::vector<SolidSpan>{{start, 300}}, 0.24f, kInner, kOuter);
    EXPECT_FALSE(top.whole);
    for (float at = start + 40; at < start + 260; at += 7) {
      // Under the ring at the flanks and the far side only; in front a view goes past its edge.
      const float yaw = Wrap360(at);
      if (yaw < 60 || yaw > 300) continue;
      EXPECT_TRUE(HiddenBy(eng::sectorHull(Bounds(at - 8, at + 8, 1.0f, 1.3f)), Eye(1), top, 0.003f))
          << "run from " << start << ", stretch at " << at;
    }
  }
  EXPECT_TRUE(MakeSolidTop(std::vector<SolidSpan>{{10, 200}, {210, 160}}, 0.24f, kInner, kOuter).whole);
}

// Any rings, any turns between them, any stretch: when said hidden, every point of the stretch
// sees the eye through the solid top. Enough of the draws are hidden for that to mean something.
TEST(SolidTop, SaidHiddenOnlyWhereEveryLineCrossesTheSolidTop) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  int hidden = 0, tried = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    // The ring above in its own frame: a few pieces, some touching, the rest gaps.
    std::vector<SolidSpan> own;
    float at = unit(rng) * 360.0f;
    const int pieces = 1 + static_cast<int>(unit(rng) * 5.0f);
    for (int p = 0; p < pieces; ++p) {
      const float span = 20.0f + unit(rng) * 60.0f;
      own.push_back({at, span});
      at += span + (unit(rng) < 0.5f ? 0.0f : 10.0f + unit(rng) * 40.0f);
    }
    const int pitches = 1 + static_cast<int>(unit(rng) * 4.0f);
    const float rise = 0.18f * static_cast<float>(pitches);
    const float turn = unit(rng) * 360.0f;
    const SolidTop top = Placed(MakeSolidTop(own, 0.06f, kInner, kOuter), std::sin(glm::radians(turn)),
                                std::cos(glm::radians(turn)), rise);
    std::vector<SolidSpan> placed;
    for (const SolidSpan& s : own) placed.push_back({s.start + turn, s.span});
    const float yawLo = unit(rng) * 360.0f, width = unit(rng) * 30.0f;
    const float radiusLo = unit(rng) * 1.6f, radiusHi = std::min(kOuter, radiusLo + 0.05f + unit(rng) * 1.2f);
    const eng::SectorBounds b = Bounds(yawLo, yawLo + width, radiusLo, radiusHi, -0.06f, 0.06f - unit(rng) * 0.1f);
    const glm::vec3 eye = Eye(1 + static_cast<int>(unit(rng) * 30.0f));
    ++tried;
    if (!HiddenBy(eng::sectorHull(b), eye, top, 0.003f)) continue;
    ++hidden;
    for (int i = 0; i <= 8; ++i)
      for (int j = 0; j <= 8; ++j)
        for (int k = 0; k <= 2; ++k) {
          const float yaw = glm::radians(b.yawLo + (b.yawHi - b.yawLo) * static_cast<float>(i) / 8.0f);
          const float r = b.radiusLo + (b.radiusHi - b.radiusLo) * static_cast<float>(j) / 8.0f;
          const glm::vec3 p(std::sin(yaw) * r, b.yLo + (b.yHi - b.yLo) * static_cast<float>(k) / 2.0f,
                            std::cos(yaw) * r);
          ASSERT_TRUE(CrossesInside(p, eye, placed, 0.06f + rise, kInner, kOuter))
              << "trial " << trial << ": the point at yaw " << glm::degrees(yaw) << ", radius " << r
              << " sees past the ring above";
        }
  }
  EXPECT_GT(hidden, tried / 10) << "of " << tried;
}

}  // namespace
}  // namespace rf
