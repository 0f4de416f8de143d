// Transforms: world placement through parents (recomputed on read), re-parenting, yaw
// convention, paths.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/core.h"

using namespace eng;

namespace {
// Compares within a tolerance, since turning through quaternions leaves small rounding errors.
void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, PositiveYawTurnsForwardTowardRight) {
  World w;
  auto& o = w.createObject("o");
  o.transform().setLocalEulerAngles({0, 90, 0});
  // A quarter turn about y carries +z onto +x.
  expectNear(o.transform().forward(), {1, 0, 0});
}

TEST(Transform, ChildFollowsTurningParent) {
  World w;
  auto& tower = w.createObject("tower");
  auto& piece = w.createObject("piece", &tower.transform());
  piece.transform().setLocalPosition({0, 0, 1.286f});
  tower.transform().setLocalEulerAngles({0, 90, 0});
  expectNear(piece.transform().position(), {1.286f, 0, 0});
  // The piece's position has just been read, so this move must reach a child whose placement was
  // already worked out once.
  tower.transform().setLocalPosition({0, 0.18f, 0});
  expectNear(piece.transform().position(), {1.286f, 0.18f, 0});
}

TEST(Transform, ReparentKeepsWorldOrLocalPlacement) {
  World w;
  auto& a = w.createObject("a");
  auto& b = w.createObject("b");
  a.transform().setLocalPosition({1, 2, 3});
  b.transform().setLocalPosition({-5, 0, 0});
  b.transform().setLocalEulerAngles({0, 180, 0});
  auto& c = w.createObject("c", &a.transform());
  c.transform().setLocalPosition({0, 1, 0});

  c.transform().setParent(&b.transform(), true);
  // The world place is a's (1, 2, 3) plus the local (0, 1, 0). Seen from b, at x -5 and turned
  // half round, the offset (6, 3, 3) becomes the local (-6, 3, -3).
  expectNear(c.transform().position(), {1, 3, 3});

  c.transform().setParent(&a.transform(), false);
  expectNear(c.transform().localPosition(), {-6, 3, -3});  // local kept from b's space
  // Now the local numbers stay and the world place changes: a is not turned, so (1, 2, 3) + (-6,
  // 3, -3) gives (-5, 5, 0).
  expectNear(c.transform().position(), {-5, 5, 0});
}

TEST(Transform, EulerRoundTripsAndYawReadsBack) {
  struct Case {
    glm::vec3 euler;
  } cases[] = {{{0, 30, 0}}, {{0, 300, 0}}, {{10, 45, 0}}, {{0, 130, 20}}, {{350, 5, 0}}};
  for (const auto& c : cases) {
    glm::vec3 back = Transform::toEuler(Transform::fromEuler(c.euler));
    const glm::quat q1 = Transform::fromEuler(c.euler), q2 = Transform::fromEuler(back);
    // Rotations are compared rather than angles, because different Euler triples can describe the
    // same turn. A quaternion and its negative are also the same rotation, hence the absolute
    // value: 1 means equal.
    EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-5f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
  }
  // A negative yaw reads back as the matching positive one, -60 as 300.
  EXPECT_NEAR(Transform::toEuler(Transform::fromEuler({0, -60, 0})).y, 300.0f, 1e-3f);
}

TEST(Transform, FindsChildByPathIncludingInactive) {
  World w;
  auto& over = w.createObject("over");
  auto& move = w.createObject("Move", &over.transform());
  auto& ball = w.createObject("Ball3", &move.transform());
  ball.setActive(false);
  EXPECT_EQ(over.transform().find("Move/Ball3"), &ball.transform());
  // Fails at the last name of the path, the next line at the first; neither returns a partial
  // match.
  EXPECT_EQ(over.transform().find("Move/Ball4"), nullptr);
  EXPECT_EQ(over.transform().find("Nope/Ball3"), nullptr);
}

TEST(Transform, RefusesToParentUnderOwnChild) {
  World w;
  auto& a = w.createObject("a");
  auto& b = w.createObject("b", &a.transform());
  // The call must leave both links as they were. A loop of parents would have no root, and a walk
  // up the chain, such as expectedWorld's, would never end.
  a.transform().setParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(b.transform().parent(), &a.transform());
}

namespace {
struct CountingObserver : TransformObserver {
  int changes = 0;
  void transformChanged(Transform&) override { ++changes; }
};
}  // namespace

TEST(Transform, ObserverHearsOwnChangesButNotAnAncestors) {
  World w;
  auto& parent = w.createObject("tower");
  auto& child = w.createObject("ring", &parent.transform());
  CountingObserver seen;
  child.transform().setObserver(&seen);
  parent.transform().setLocalEulerAngles({0, 30, 0});
  // The parent's turn moves the child in the world, yet the child's observer is not told; whoever
  // needs that must find it another way, such as by revision().
  EXPECT_EQ(seen.changes, 0);
  child.transform().setLocalPosition({0, 0.18f, 0});
  child.transform().rotate({0, 1, 0}, 5);
  child.transform().setParent(nullptr, true);
  // One call for each of the three changes: the move, the turn and the new parent.
  EXPECT_EQ(seen.changes, 3);
}

namespace {
// The world matrix as the product of the local placements up the chain, computed afresh.
glm::mat4 expectedWorld(const Transform& t) {
  glm::mat4 m(1.0f);
  // Each ancestor's placement is multiplied on the left, so a point is scaled, turned and moved by
  // the nearest transform first and by the root last.
  for (const Transform* p = &t; p; p = p->parent())
    m = glm::translate(glm::mat4(1.0f), p->localPosition()) * glm::mat4_cast(p->localRotation()) *
        glm::scale(glm::mat4(1.0f), p->localScale()) * m;
  return m;
}
void expectMatrix(const Transform& t, const char* step) {
  // The wanted matrix is built from local values alone, so a stale world matrix cannot slip into
  // both sides of the comparison.
  const glm::mat4 want = expectedWorld(t), got = t.localToWorld();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) ASSERT_NEAR(got[c][r], want[c][r], 1e-4f) << step << " col " << c << " row " << r;
}
}  // namespace

// Matrices are recomputed when read: whichever of a chain is read first, and however often,
// every one follows each change above it, and its revision moves exactly when it may have.
TEST(Transform, WorldMatricesFollowAncestorsWhicheverIsReadFirst) {
  World w;
  auto& root = w.createObject("root");
  auto& turner = w.createObject("turner", &root.transform());
  auto& ring = w.createObject("ring", &turner.transform());
  auto& piece = w.createObject("piece", &ring.transform());
  auto& other = w.createObject("other");
  ring.transform().setLocalPosition({0, 0.18f, 0});
  piece.transform().setLocalPosition({0, 0, 1.3f});
  other.transform().setLocalPosition({4, 0, 0});
  Transform& p = piece.transform();
  expectMatrix(p, "built");
  std::uint32_t rev = p.revision();
  EXPECT_EQ(p.revision(), rev) << "nothing changed";

  struct Step {
    const char* name;
    std::function<void()> change;
    // Reading an ancestor first brings its own matrix up to date; the piece must still notice the
    // change afterwards.
    const Transform* readFirst;  // an ancestor read before the piece, or nullptr
  } steps[] = {
      {"root moves, piece read first",
       [&] {
         root.transform().setLocalPosition({0, -2, 0});
       },
       nullptr},
      {"turner turns, turner read first",
       [&] {
         turner.transform().setLocalEulerAngles({0, 40, 0});
       },
       &turner.transform()},
      {"root turns, ring read first",
       [&] {
         root.transform().rotate({0, 1, 0}, 25);
       },
       &ring.transform()},
      {"ring scales",
       [&] {
         // The piece sits at height 0 in the ring, so this leaves its position alone and shows
         // only in the matrix's y axis. That is why whole matrices are compared.
         ring.transform().setLocalScale({1, 2, 1});
       },
       &root.transform()},
      {"ring moves under a fresh parent, local kept", [&] { ring.transform().setParent(&other.transform(), false); },
       &other.transform()},
      {"the new parent turns",
       [&] {
         other.transform().setLocalEulerAngles({0, 90, 0});
       },
       nullptr},
      {"back under the turner", [&] { ring.transform().setParent(&turner.transform(), false); }, nullptr},
  };
  // The steps build on one another: the new parent's turn matters only while the ring hangs under
  // it, so their order must stay.
  for (const auto& s : steps) {
    s.change();
    if (s.readFirst) s.readFirst->localToWorld();
    expectMatrix(p, s.name);
    // The revision must differ after a change anywhere above the piece, then hold still when the
    // matrix is read again with nothing changed.
    EXPECT_NE(p.revision(), rev) << s.name;
    rev = p.revision();
    expectMatrix(p, s.name);
    EXPECT_EQ(p.revision(), rev) << s.name << ": read again";
  }
  // A change beside the chain leaves the piece as it was.
  other.transform().setLocalPosition({9, 9, 9});
  // The last step put the ring back under the turner, so this object is no longer above the piece
  // and its move must not touch the revision.
  EXPECT_EQ(p.revision(), rev);
}
