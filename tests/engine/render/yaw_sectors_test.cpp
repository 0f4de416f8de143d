// Meshes sorted by yaw: the same triangles once each, and from every eye the stretches drawn
// hold each wall triangle facing it (across 0/360 and at sector edges), leave out much of the
// far side, take in a whole class once it can reach all round, and always hold what spans too
// wide a yaw to place; each triangle's class is the classifier's.
#include "engine/render/yaw_sectors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/render/mesh_shapes.h"

namespace {

using Triangle = std::array<std::uint32_t, 3>;

// A triangle's corners turned round to start at the lowest index: the same triangle wound
// the same way gives the same key.
Triangle key(const std::vector<std::uint32_t>& ix, std::size_t first) {
  Triangle t{ix[first], ix[first + 1], ix[first + 2]};
  std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
  return t;
}

std::multiset<Triangle> triangles(const std::vector<std::uint32_t>& ix, std::size_t from, std::size_t to) {
  std::multiset<Triangle> out;
  for (std::size_t i = from; i + 2 < to; i += 3) out.insert(key(ix, i));
  return out;
}

glm::vec3 corner(const eng::Mesh& m, const Triangle& t, int k) { return m.vertices()[t[k]].position; }
glm::vec3 faceNormal(const eng::Mesh& m, const Triangle& t) {
  return glm::normalize(glm::cross(corner(m, t, 1) - corner(m, t, 0), corner(m, t, 2) - corner(m, t, 0)));
}
float radiusOf(const glm::vec3& p) { return std::hypot(p.x, p.z); }
float centroidYaw(const eng::Mesh& m, const Triangle& t) {
  return eng::yawOf((corner(m, t, 0) + corner(m, t, 1) + corner(m, t, 2)) / 3.0f);
}
// How far round, 0..180 degrees, yaw `a` is from yaw `b`.
float yawApart(float a, float b) {
  const float d = std::fmod(std::abs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

// A wall facing out from the axis, all its corners on `radius`.
bool onOuterWall(const eng::Mesh& m, const Triangle& t, float radius) {
  for (int k = 0; k < 3; ++k)
    if (std::abs(radiusOf(corner(m, t, k)) - radius) > 1e-3f) return false;
  const glm::vec3 n = faceNormal(m, t);
  return std::abs(n.y) < 1e-3f && glm::dot(n, corner(m, t, 0)) > 0;
}

// The triangles an eye gets, with each range checked to lie on whole triangles within the
// indices the GPU is given.
std::multiset<Triangle> drawn(const eng::Mesh& m, const glm::vec3& eye) {
  std::array<eng::IndexRange, eng::YawSectors::kMaxRanges> ranges{};
  const int n = m.yawSectors()->visible(eye, ranges);
  EXPECT_GE(n, 0);
  EXPECT_LE(n, m.yawSectors()->groupCount);
  const std::vector<std::uint32_t>& draw = m.drawIndices();
  std::multiset<Triangle> out;
  for (int i = 0; i < n; ++i) {
    const eng::IndexRange& r = ranges[static_cast<std::size_t>(i)];
    EXPECT_EQ(r.first % 3, 0u);
    EXPECT_EQ(r.count % 3, 0u);
    EXPECT_GT(r.count, 0u) << "an empty range is left out";
    EXPECT_LE(std::size_t{r.first} + r.count, draw.size()) << "range " << i << " runs past the indices";
    if (std::size_t{r.first} + r.count > draw.size()) continue;
    const std::multiset<Triangle> part = triangles(draw, r.first, std::size_t{r.first} + r.count);
    out.insert(part.begin(), part.end());
  }
  return out;
}

// An eye at `yaw` degrees round the axis, `distance` from it. Multiples of 45 degrees are put
// exactly on their axis or diagonal, so they land on sector edges as near as floats allow.
glm::vec3 eyeAt(float yaw, float distance, float height) {
  const float w = std::fmod(yaw, 360.0f);
  glm::vec2 dir(std::sin(glm::radians(w)), std::cos(glm::radians(w)));  // (x, z)
  if (std::fmod(w, 45.0f) == 0.0f) {
    const float d = std::sqrt(0.5f);
    static const std::array<glm::vec2, 8> exact{{{0, 1}, {d, d}, {1, 0}, {d, -d}, {0, -1}, {-d, -d}, {-1, 0}, {-d, d}}};
    dir = exact[static_cast<std::size_t>(w / 45.0f)];
  }
  return {dir.x * distance, height, dir.y * distance};
}

constexpr float kOuter = 1.78f;

// The rings' classes: the outer wall, seen only while it faces the eye (no margin, so the
// test is as tight as the facing rule), and the rest a little further round.
const std::array<eng::YawClass, 2> kWallAndRest{{{kOuter, 0.0f}, {kOuter, 20.0f}}};

eng::Mesh sortRing(const eng::Mesh& m) {
  return eng::sortByYaw(
      m, kWallAndRest, [](const eng::MeshVertex& a, const eng::MeshVertex& b, const eng::MeshVertex& c) {
        const bool out = radiusOf(a.position) > kOuter - 1e-3f && radiusOf(b.position) > kOuter - 1e-3f &&
                         radiusOf(c.position) > kOuter - 1e-3f && std::abs(a.normal.y) < 1e-3f;
        return out ? 0 : 1;
      });
}

struct RingCase {
  const char* name;
  eng::ArcPrismDesc desc;
};

// A fine ring, a coarse one whose wall triangles span 27 degrees round (still placed, but the
// widest such triangle widens its class's stretch), a partial ring across yaw 0, and a disc
// whose top and bottom meet on the axis.
const RingCase kRings[] = {
    {"fine", {.innerRadius = 1.0f, .outerRadius = kOuter, .startAngle = 0, .span = 360, .thickness = 0.3f}},
    {"coarse",
     {.innerRadius = 1.0f,
      .outerRadius = kOuter,
      .startAngle = 7,
      .span = 360,
      .thickness = 0.3f,
      .segmentsPerDegree = 1.0f / 40.0f}},
    {"acrossZero",
     {.innerRadius = 0.6f,
      .outerRadius = kOuter,
      .startAngle = 290,
      .span = 130,
      .thickness = 0.4f,
      .segmentsPerDegree = 0.3f}},
    {"disc", {.innerRadius = 0, .outerRadius = kOuter, .startAngle = 0, .span = 360, .thickness = 0.5f}},
};

void PrintTo(const RingCase& c, std::ostream* os) { *os << c.name; }

class SortedRing : public ::testing::TestWithParam<RingCase> {};

TEST_P(SortedRing, HoldsTheSameTrianglesOnceEachAndDrawsEachGroupTwiceOver) {
  const eng::Mesh plain = eng::buildArcPrism(GetParam().desc);
  const eng::Mesh sorted = sortRing(plain);
  ASSERT_NE(sorted.yawSectors(), nullptr);
  EXPECT_EQ(plain.yawSectors(), nullptr);
  ASSERT_EQ(sorted.vertices().size(), plain.vertices().size());
  for (std::size_t i = 0; i < plain.vertices().size(); ++i) {
    EXPECT_EQ(sorted.vertices()[i].position, plain.vertices()[i].position) << "vertex " << i;
    EXPECT_EQ(sorted.vertices()[i].normal, plain.vertices()[i].normal) << "vertex " << i;
    EXPECT_EQ(sorted.vertices()[i].uv, plain.vertices()[i].uv) << "vertex " << i;
  }
  EXPECT_EQ(sorted.boundsMin(), plain.boundsMin());
  EXPECT_EQ(sorted.boundsMax(), plain.boundsMax());
  const std::multiset<Triangle> all = triangles(plain.indices(), 0, plain.indices().size());
  ASSERT_EQ(sorted.indices().size(), plain.indices().size());
  EXPECT_EQ(triangles(sorted.indices(), 0, sorted.indices().size()), all);

  // The groups lie one after another; each holds its triangles once, then again (the group
  // drawn always aside), and together they are the mesh's triangles once each.
  const eng::YawSectors& s = *sorted.yawSectors();
  ASSERT_EQ(s.groupCount, 3);
  const std::vector<std::uint32_t>& draw = sorted.drawIndices();
  EXPECT_EQ(&draw, &s.drawIndices);
  std::multiset<Triangle> once;
  std::size_t at = 0;
  for (int g = 0; g < s.groupCount; ++g) {
    const eng::YawSectors::Group& group = s.groups[static_cast<std::size_t>(g)];
    EXPECT_EQ(group.always, g == s.groupCount - 1) << "group " << g;
    ASSERT_EQ(group.first, at) << "group " << g;
    const std::uint32_t total = group.start[eng::YawSectors::kSectors];
    EXPECT_EQ(total % 3, 0u);
    EXPECT_EQ(group.start[0], 0u);
    EXPECT_TRUE(std::is_sorted(group.start.begin(), group.start.end())) << "group " << g;
    ASSERT_LE(at + total * (group.always ? 1 : 2), draw.size()) << "group " << g;
    const std::multiset<Triangle> mine = triangles(draw, at, at + total);
    once.insert(mine.begin(), mine.end());
    if (!group.always) {
      EXPECT_TRUE(std::equal(draw.begin() + at, draw.begin() + at + total, draw.begin() + at + total))
          << "group " << g << "'s second copy";
    }
    at += total * (group.always ? 1 : 2);
  }
  EXPECT_EQ(at, draw.size());
  EXPECT_EQ(once, all);
}

struct Eye {
  float yaw, distance, height;
};

std::vector<Eye> eyeTable() {
  std::vector<Eye> eyes;
  // Near 0/360 either way, sector edges (0, 45, 90, 180, 270, and 11.25 as floats make it),
  // and yaws in between.
  for (float yaw : {0.0f, 0.4f, 11.25f, 45.0f, 90.0f, 137.0f, 180.0f, 200.0f, 270.0f, 333.0f, 352.0f, 359.6f, 359.99f})
    for (float distance : {1.84f, 2.6f, 7.4f, 40.0f})
      for (float height : {-1.0f, 2.5f}) eyes.push_back({yaw, distance, height});
  return eyes;
}

// Backface culling keeps a wall triangle while the eye lies in front of its plane; every such
// triangle must be in what the eye is given.
TEST_P(SortedRing, DrawsEveryOuterWallTriangleThatFacesTheEye) {
  const eng::Mesh plain = eng::buildArcPrism(GetParam().desc);
  const eng::Mesh sorted = sortRing(plain);
  std::vector<Triangle> walls;
  for (const Triangle& t : triangles(plain.indices(), 0, plain.indices().size()))
    if (onOuterWall(plain, t, kOuter)) walls.push_back(t);
  ASSERT_GE(walls.size(), 18u);
  for (const Eye& e : eyeTable()) {
    const glm::vec3 eye = eyeAt(e.yaw, e.distance, e.height);
    const std::multiset<Triangle> got = drawn(sorted, eye);
    int facing = 0, missing = 0;
    for (const Triangle& t : walls) {
      if (glm::dot(faceNormal(plain, t), eye - corner(plain, t, 0)) <= 0) continue;
      ++facing;
      if (!got.count(t)) {
        ++missing;
        ADD_FAILURE() << "eye at yaw " << e.yaw << ", " << e.distance << " away: the wall triangle at yaw "
                      << centroidYaw(plain, t) << " faces it but is not drawn";
      }
    }
    if (GetParam().desc.span >= 360) {
      EXPECT_GT(facing, 0) << "yaw " << e.yaw << ", " << e.distance << " away";
    }
    if (missing) break;  // one eye's worth of failures is enough to read
  }
}

// From 7.4 away a wall of 1.78 faces the eye over 152 of its 360 degrees; the stretch drawn
// may round that up to whole sectors and the triangles' width, but no further.
TEST(YawSectors, LeavesOutMuchOfTheFarSide) {
  const eng::Mesh plain = eng::buildArcPrism(kRings[0].desc);
  const eng::Mesh sorted = sortRing(plain);
  std::vector<Triangle> walls;
  for (const Triangle& t : triangles(plain.indices(), 0, plain.indices().size()))
    if (onOuterWall(plain, t, kOuter)) walls.push_back(t);
  for (float yaw = 0; yaw < 360; yaw += 7.3f) {
    const std::multiset<Triangle> got = drawn(sorted, eyeAt(yaw, 7.4f, 2.0f));
    int drawnWalls = 0;
    float farthest = 0;
    for (const Triangle& t : walls)
      if (got.count(t)) ++drawnWalls, farthest = std::max(farthest, yawApart(centroidYaw(plain, t), yaw));
    EXPECT_LT(drawnWalls, 0.65 * static_cast<double>(walls.size())) << "yaw " << yaw;
    EXPECT_LT(farthest, 100.0f) << "yaw " << yaw << ": walls this far round face away";
    EXPECT_LT(got.size(), 0.7 * static_cast<double>(plain.triangleCount())) << "yaw " << yaw;
  }
}

// The whole class, as one range, once every yaw of it may face the eye: from inside its radius
// or on the axis, or when its margin takes its reach past 180 degrees.
TEST(YawSectors, DrawsAWholeClassThatCanShowAllRound) {
  const eng::Mesh plain = eng::buildArcPrism(kRings[0].desc);
  const std::multiset<Triangle> all = triangles(plain.indices(), 0, plain.indices().size());
  const eng::Mesh sorted = sortRing(plain);
  for (const glm::vec3& eye :
       {glm::vec3(0, 3, 0), glm::vec3(0.3f, -1, 0.2f), eyeAt(300, kOuter - 0.02f, 0.1f), eyeAt(359.9f, 1.2f, 2.0f)}) {
    std::array<eng::IndexRange, eng::YawSectors::kMaxRanges> ranges{};
    EXPECT_EQ(sorted.yawSectors()->visible(eye, ranges), 2) << "one range per group that holds triangles";
    EXPECT_EQ(drawn(sorted, eye), all) << "eye at (" << eye.x << ", " << eye.y << ", " << eye.z << ")";
  }
  // 76 degrees facing from 7.4 away, and a margin that takes it past 180.
  const std::array<eng::YawClass, 1> wide{{{kOuter, 110.0f}}};
  const eng::Mesh open = eng::sortByYaw(plain, wide, [](auto&&...) { return 0; });
  for (float yaw : {0.0f, 93.0f, 359.5f}) EXPECT_EQ(drawn(open, eyeAt(yaw, 7.4f, 1.0f)), all) << "yaw " << yaw;
  // Just short of 180 the stretch may round up past a full turn of sectors: still every
  // triangle at most once.
  const float facing = glm::degrees(std::acos(kOuter / 7.4f));
  const std::array<eng::YawClass, 1> almost{{{kOuter, 178.5f - facing - open.yawSectors()->groups[0].halfSpan}}};
  const eng::Mesh most = eng::sortByYaw(plain, almost, [](auto&&...) { return 0; });
  for (float yaw : {0.0f, 5.6f, 200.0f, 359.5f}) {
    const std::multiset<Triangle> got = drawn(most, eyeAt(yaw, 7.4f, 1.0f));
    EXPECT_GT(got.size(), 0.9 * static_cast<double>(all.size())) << "yaw " << yaw;
    for (const Triangle& t : got) EXPECT_EQ(got.count(t), 1u) << "yaw " << yaw << ": a triangle drawn twice";
  }
}

// Triangles on the axis (a cylinder's caps, a fan's hub) or wider than a group can place go
// into the group drawn always, whatever the eye; a narrower wide triangle stays in its class
// and widens its stretch by its half-span.
TEST(YawSectors, AlwaysDrawsTrianglesOnTheAxisOrTooWideToPlace) {
  const eng::Mesh cylinder = eng::buildCylinder({.radius = kOuter, .height = 0.6f, .segments = 48, .caps = true});
  const std::array<eng::YawClass, 1> wall{{{kOuter, 0.0f}}};
  const eng::Mesh sorted = eng::sortByYaw(cylinder, wall, [](auto&&...) { return 0; });
  std::multiset<Triangle> caps;
  for (const Triangle& t : triangles(cylinder.indices(), 0, cylinder.indices().size()))
    if (std::abs(faceNormal(cylinder, t).y) > 0.99f) caps.insert(t);
  ASSERT_EQ(caps.size(), 96u);
  const eng::YawSectors& s = *sorted.yawSectors();
  ASSERT_EQ(s.groupCount, 2);
  const eng::YawSectors::Group& always = s.groups[1];
  EXPECT_TRUE(always.always);
  EXPECT_EQ(triangles(sorted.drawIndices(), always.first, always.first + always.start[eng::YawSectors::kSectors]),
            caps);
  for (const Eye& e : eyeTable()) {
    const std::multiset<Triangle> got = drawn(sorted, eyeAt(e.yaw, e.distance, e.height));
    for (const Triangle& t : caps)
      ASSERT_EQ(got.count(t), 1u) << "a cap missing from yaw " << e.yaw << ", " << e.distance;
    EXPECT_LT(got.size(), cylinder.triangleCount()) << "yaw " << e.yaw << ", " << e.distance << ": walls left out";
  }

  // A hexagonal wall: each triangle spans 40 degrees either side of its centre, too wide to place.
  const eng::Mesh hex = eng::buildCylinder({.radius = 1.0f, .height = 1.0f, .segments = 6, .caps = false});
  const eng::Mesh sortedHex = eng::sortByYaw(hex, wall, [](auto&&...) { return 0; });
  const std::multiset<Triangle> hexAll = triangles(hex.indices(), 0, hex.indices().size());
  EXPECT_EQ(sortedHex.yawSectors()->groups[0].start[eng::YawSectors::kSectors], 0u);
  for (float yaw : {0.0f, 100.0f, 250.0f}) EXPECT_EQ(drawn(sortedHex, eyeAt(yaw, 9.0f, 0)), hexAll) << "yaw " << yaw;
}

// Hand-made: two triangles of one class far apart round the axis, one spanning 28 degrees
// either side of its centre. An eye 60 degrees from the narrow one's centre faces it only
// beyond its reach, but the wide one's half-span reaches it: the class's stretch widens by it.
TEST(YawSectors, AClassReachesFurtherByItsWidestTriangle) {
  auto at = [](float yaw, float r, float y) {
    return eng::MeshVertex{{r * std::sin(glm::radians(yaw)), y, r * std::cos(glm::radians(yaw))}};
  };
  // Corners on a radius of 2.
  const std::vector<eng::MeshVertex> v = {at(-28, 2, 0), at(28, 2, 0),  at(0, 2, 1),  // wide, centred on 0
                                          at(178, 2, 0), at(182, 2, 0), at(180, 2, 1)};
  const eng::Mesh plain{v, {0, 2, 1, 3, 5, 4}};
  const std::array<eng::YawClass, 1> wall{{{2.0f, 0.0f}}};
  const eng::Mesh sorted = eng::sortByYaw(plain, wall, [](auto&&...) { return 0; });
  const Triangle narrow = key(plain.indices(), 3);
  EXPECT_NEAR(sorted.yawSectors()->groups[0].halfSpan, 28.0f, 0.5f);
  // From 4 away a wall of 2 faces the eye 60 degrees round; with the wide one's 28 more, the
  // narrow triangle 85 degrees round is reached.
  for (float yaw : {95.0f, 265.0f}) {
    const std::multiset<Triangle> got = drawn(sorted, eyeAt(yaw, 4.0f, 0.5f));
    EXPECT_EQ(got.count(narrow), 1u) << "yaw " << yaw;
  }
  // Beyond that, it is left out.
  EXPECT_EQ(drawn(sorted, eyeAt(60, 4.0f, 0.5f)).count(narrow), 0u);
  for (float yaw : {0.0f, 40.0f, 320.0f})
    EXPECT_EQ(drawn(sorted, eyeAt(yaw, 4.0f, 0.5f)).count(key(plain.indices(), 0)), 1u) << "yaw " << yaw;
}

// The classifier picks each triangle's group, and with it the margin it is drawn by.
TEST(YawSectors, TheClassifierDecidesEachTrianglesReach) {
  const eng::Mesh plain = eng::buildArcPrism(kRings[0].desc);
  const std::array<eng::YawClass, 2> classes{{{kOuter, 0.0f}, {kOuter, 50.0f}}};
  auto isWall = [](const eng::MeshVertex& a, const eng::MeshVertex& b, const eng::MeshVertex& c) {
    return std::abs(a.normal.y) < 1e-3f && std::abs(b.normal.y) < 1e-3f && std::abs(c.normal.y) < 1e-3f &&
           radiusOf(a.position) > kOuter - 1e-3f;
  };
  struct Split {
    const char* name;
    bool wallsNarrow;  // the outer wall in the class without a margin, the rest with one; or the other way
  };
  for (const Split split : {Split{"wallsNarrow", true}, Split{"wallsWide", false}}) {
    const eng::Mesh sorted = eng::sortByYaw(plain, classes, [&](const auto& a, const auto& b, const auto& c) {
      return isWall(a, b, c) == split.wallsNarrow ? 0 : 1;
    });
    // Each group holds just the triangles classed into it.
    const eng::YawSectors& s = *sorted.yawSectors();
    for (int g = 0; g < 2; ++g) {
      const eng::YawSectors::Group& group = s.groups[static_cast<std::size_t>(g)];
      EXPECT_EQ(group.yaw.margin, classes[static_cast<std::size_t>(g)].margin);
      for (const Triangle& t :
           triangles(sorted.drawIndices(), group.first, group.first + group.start[eng::YawSectors::kSectors])) {
        const auto& vs = sorted.vertices();
        EXPECT_EQ(isWall(vs[t[0]], vs[t[1]], vs[t[2]]) == split.wallsNarrow ? 0 : 1, g) << split.name;
      }
    }
    // From 7.4 away the margin-less class reaches 80 degrees round, at most a sector more; the
    // other 50 degrees further.
    for (float yaw : {0.0f, 120.0f, 358.0f}) {
      const std::multiset<Triangle> got = drawn(sorted, eyeAt(yaw, 7.4f, 2.0f));
      int wallsAt115 = 0, othersAt115 = 0, at150 = 0;
      for (const Triangle& t : triangles(plain.indices(), 0, plain.indices().size())) {
        const float apart = yawApart(centroidYaw(plain, t), yaw);
        const bool wall = isWall(plain.vertices()[t[0]], plain.vertices()[t[1]], plain.vertices()[t[2]]);
        if (!got.count(t)) continue;
        if (apart > 110 && apart < 120) ++(wall ? wallsAt115 : othersAt115);
        if (apart > 150) ++at150;
      }
      const int& narrowAt115 = split.wallsNarrow ? wallsAt115 : othersAt115;
      const int& wideAt115 = split.wallsNarrow ? othersAt115 : wallsAt115;
      EXPECT_EQ(narrowAt115, 0) << split.name << " yaw " << yaw;
      EXPECT_GT(wideAt115, 0) << split.name << " yaw " << yaw;
      EXPECT_EQ(at150, 0) << split.name << " yaw " << yaw;
    }
  }
}

// Each sector's bounds hold every point of its triangles (corners, edges and inside), and so
// does the outline made from them: what a test of whether something hides the sector starts from.
TEST_P(SortedRing, EachSectorsBoundsAndOutlineHoldItsTriangles) {
  const eng::Mesh sorted = sortRing(eng::buildArcPrism(GetParam().desc));
  const eng::YawSectors& s = *sorted.yawSectors();
  const std::vector<std::uint32_t>& draw = sorted.drawIndices();
  int placed = 0;
  for (int g = 0; g < s.groupCount; ++g) {
    const eng::YawSectors::Group& group = s.groups[static_cast<std::size_t>(g)];
    if (group.always) continue;
    for (int k = 0; k < eng::YawSectors::kSectors; ++k) {
      const eng::SectorBounds& b = group.bounds[static_cast<std::size_t>(k)];
      const std::uint32_t from = group.first + group.start[static_cast<std::size_t>(k)];
      const std::uint32_t to = group.first + group.start[static_cast<std::size_t>(k) + 1];
      EXPECT_EQ(b.empty(), from == to) << "group " << g << " sector " << k;
      if (from == to) continue;
      const eng::SectorHull hull = eng::sectorHull(b);
      ASSERT_GT(hull.corners, 2) << "group " << g << " sector " << k;
      for (std::uint32_t i = from; i < to; i += 3) {
        const glm::vec3 c[3] = {sorted.vertices()[draw[i]].position, sorted.vertices()[draw[i + 1]].position,
                                sorted.vertices()[draw[i + 2]].position};
        for (float u : {0.0f, 0.5f, 1.0f, 0.2f})
          for (float v : {0.0f, 0.5f, 1.0f, 0.3f}) {
            if (u + v > 1.0f) continue;
            const glm::vec3 p = c[0] + (c[1] - c[0]) * u + (c[2] - c[0]) * v;
            const float yaw = eng::yawOf(p);
            const float r = radiusOf(p);
            const float round = b.yawLo + std::fmod(std::fmod(yaw - b.yawLo, 360.0f) + 360.0f, 360.0f);
            EXPECT_LE(round, b.yawHi + 1e-3f) << "group " << g << " sector " << k << " yaw " << yaw;
            EXPECT_GE(r, b.radiusLo - 1e-5f) << "group " << g << " sector " << k;
            EXPECT_LE(r, b.radiusHi + 1e-5f) << "group " << g << " sector " << k;
            EXPECT_GE(p.y, b.yLo - 1e-6f);
            EXPECT_LE(p.y, b.yHi + 1e-6f);
            for (int e = 0; e < hull.corners; ++e) {
              const glm::vec2 a = hull.corner[static_cast<std::size_t>(e)];
              const glm::vec2 z = hull.corner[static_cast<std::size_t>((e + 1) % hull.corners)];
              const glm::vec2 d = z - a, q = glm::vec2(p.x, p.z) - a;
              // The corners run toward higher yaws round the outer edge: clockwise in (x, z).
              EXPECT_LE(d.x * q.y - d.y * q.x, 1e-5f) << "group " << g << " sector " << k << " outside edge " << e;
            }
            ++placed;
          }
      }
    }
  }
  EXPECT_GT(placed, 0);
}

// The outline holds the whole of what its bounds say, out to the outer arc between its corners.
TEST(SectorHull, HoldsEveryPointWithinItsBounds) {
  struct Case {
    float yawLo, yawHi, radiusLo, radiusHi;
  };
  for (const Case& c : {Case{10, 21.25f, 0.42f, 1.78f}, Case{-8, 19, 1.65f, 1.78f}, Case{350, 395, 0.0f, 1.0f},
                        Case{100, 100, 0.5f, 0.5f}, Case{0, 150, 0.2f, 2.0f}}) {
    const eng::SectorHull hull = eng::sectorHull({c.yawLo, c.yawHi, c.radiusLo, c.radiusHi, -1, 1, true});
    ASSERT_GT(hull.corners, 2) << c.yawLo << ".." << c.yawHi;
    for (int i = 0; i <= 200; ++i)
      for (float r : {c.radiusLo, 0.5f * (c.radiusLo + c.radiusHi), c.radiusHi}) {
        const float yaw = glm::radians(c.yawLo + (c.yawHi - c.yawLo) * static_cast<float>(i) / 200.0f);
        const glm::vec2 p(std::sin(yaw) * r, std::cos(yaw) * r);
        for (int e = 0; e < hull.corners; ++e) {
          const glm::vec2 a = hull.corner[static_cast<std::size_t>(e)];
          const glm::vec2 d = hull.corner[static_cast<std::size_t>((e + 1) % hull.corners)] - a, q = p - a;
          EXPECT_LE(d.x * q.y - d.y * q.x, 1e-5f) << c.yawLo << ".." << c.yawHi << " at " << glm::degrees(yaw);
        }
      }
  }
  EXPECT_EQ(eng::sectorHull({0, 151, 0.5f, 1, 0, 0, true}).corners, 0) << "too wide round the axis to tell";
  EXPECT_EQ(eng::sectorHull({}).corners, 0) << "empty";
}

// The ranges for a set of sectors draw those sectors' triangles: a run over sector 0 as one
// range, a run per stretch between hidden sectors, and with more runs than ranges, what lies
// between the last ones too.
TEST(YawSectors, RangesDrawTheSectorsShown) {
  const eng::Mesh sorted = sortRing(eng::buildArcPrism(kRings[0].desc));
  const eng::YawSectors& s = *sorted.yawSectors();
  const std::vector<std::uint32_t>& draw = sorted.drawIndices();
  auto sectorTriangles = [&](int g, int k) {
    const eng::YawSectors::Group& group = s.groups[static_cast<std::size_t>(g)];
    return triangles(draw, group.first + group.start[static_cast<std::size_t>(k)],
                     group.first + group.start[static_cast<std::size_t>(k) + 1]);
  };
  struct Case {
    const char* name;
    std::uint32_t wall, rest;  // masks of the two sorted groups
    int ranges;                // -1: more runs than ranges
  };
  const Case cases[] = {
      {"everything", ~0u, ~0u, 3},
      {"nothing", 0, 0, 1},
      {"oneSector", 1u << 5, 0, 2},
      {"runOverZero", 0xC0000003u, 0, 2},
      {"twoRuns", 0x0000F00Fu, 0x00FF0000u, 4},
      {"allButOne", ~(1u << 17), ~(1u << 0), 3},
      {"everyOther", 0x55555555u, 0xAAAAAAAAu, -1},
  };
  for (const Case& c : cases) {
    const eng::YawSectors::Masks shown{c.wall, c.rest, 0, 0};
    std::array<eng::IndexRange, eng::YawSectors::kMaxRanges> out{};
    const int n = s.ranges(shown, out);
    std::multiset<Triangle> got, want;
    for (int i = 0; i < n; ++i) {
      const eng::IndexRange& r = out[static_cast<std::size_t>(i)];
      ASSERT_LE(std::size_t{r.first} + r.count, draw.size()) << c.name;
      const auto part = triangles(draw, r.first, std::size_t{r.first} + r.count);
      got.insert(part.begin(), part.end());
    }
    for (int g = 0; g < 2; ++g)
      for (int k = 0; k < eng::YawSectors::kSectors; ++k)
        if (shown[static_cast<std::size_t>(g)] >> k & 1u) {
          const auto part = sectorTriangles(g, k);
          want.insert(part.begin(), part.end());
        }
    // The always-drawn group whatever the masks say.
    const eng::YawSectors::Group& always = s.groups[2];
    const auto part = triangles(draw, always.first, always.first + always.start[eng::YawSectors::kSectors]);
    want.insert(part.begin(), part.end());
    if (c.ranges >= 0) {
      EXPECT_EQ(n, c.ranges - (part.empty() ? 1 : 0)) << c.name;
      EXPECT_EQ(got, want) << c.name;
    } else {
      EXPECT_LE(n, eng::YawSectors::kMaxRanges) << c.name;
      EXPECT_TRUE(std::includes(got.begin(), got.end(), want.begin(), want.end())) << c.name;
      EXPECT_LT(got.size(), triangles(draw, 0, draw.size()).size() / 2 + part.size()) << c.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(YawSectors, SortedRing, ::testing::ValuesIn(kRings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Yaw round the circle as atan2 gives it, 0 to 360 (0 along +z, 90 along +x).
double ReferenceYaw(double x, double z) {
  const double y = std::atan2(x, z) * 180.0 / 3.14159265358979323846;
  return y < 0 ? y + 360.0 : y;
}

TEST(YawSectors, YawOfAgreesWithAtan2AllRoundAndOnTheAxes) {
  double worst = 0;
  for (int i = 0; i < 3600; ++i) {
    const double a = i * 0.1 * 3.14159265358979323846 / 180.0;
    for (double r : {0.05, 1.0, 1.78, 40.0}) {
      const auto x = static_cast<float>(r * std::sin(a)), z = static_cast<float>(r * std::cos(a));
      double d = std::abs(eng::yawOf({x, 0.3f, z}) - ReferenceYaw(x, z));
      d = std::min(d, 360.0 - d);  // 359.99... and 0 are the same yaw
      worst = std::max(worst, d);
    }
  }
  EXPECT_LT(worst, 1e-3);
  const struct {
    glm::vec3 p;
    float yaw;
  } axes[] = {{{0, 0, 1}, 0}, {{1, 0, 0}, 90}, {{0, 0, -1}, 180}, {{-1, 0, 0}, 270}, {{0, 5, 0}, 0}};
  for (const auto& c : axes) EXPECT_EQ(eng::yawOf(c.p), c.yaw) << c.p.x << "," << c.p.z;
}

TEST(YawSectors, WrapDegreesBringsAnyAngleIntoAHalfTurnEitherWay) {
  const struct {
    float in, out;
  } cases[] = {{0, 0},       {179.5f, 179.5f}, {180, 180},  {190, -170},    {-190, 170}, {359.75f, -0.25f},
               {-540, -180}, {725, 5},         {-1085, -5}, {3600.5f, 0.5f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(eng::wrapDegrees(c.in), c.out) << c.in;
}

}  // namespace
