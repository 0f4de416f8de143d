// Decorations come from the level's template pools: a ring passed hands its obstacles, walls,
// coins and lock parts back, and the next ring gets them in the state of new ones.
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"
#include "game/data/player_data.h"
#include "game/play/game_play.h"
#include "game/scenes/palette.h"
#include "game/tower/ambient_color_set.h"
#include "game/tower/an_nui_obj.h"
#include "game/tower/platform_decorator.h"
#include "game/tower/platform_obj.h"
#include "game/tower/rotate_obj.h"
#include "tests/support/game_fixture.h"

namespace rf {
namespace {

// Follows decorations from the template pools onto a ring and back, checking that a reused object
// behaves as a new one. Most tests build a ring, decorate it with scripted draws, pass it by
// destroying it and stepping a frame, then decorate another and compare objects, looks or pool
// counts. The script hands out its values in order, ignores the upper bound and falls back to the
// lower bound once it runs dry. The last two tests leave the script aside and watch the pools
// through real ring passes and scene loads.
struct Script {
  std::deque<int> values;
  int operator()(int min, int) {
    if (values.empty()) return min;
    const int v = values.front();
    values.pop_front();
    return v;
  }
};

// What a placed decoration looks like to play: where it is, what shows and what collides.
struct Look {
  glm::vec3 position, scale;
  bool active;
  // Renderers are counted whether or not they show, while LookOf counts only colliders that are
  // active and enabled, so a collider left switched off by an earlier use makes two looks differ.
  std::size_t renderers, colliders;
  bool operator==(const Look& o) const {
    return glm::all(glm::epsilonEqual(position, o.position, 1e-5f)) &&
           glm::all(glm::epsilonEqual(scale, o.scale, 1e-5f)) && active == o.active && renderers == o.renderers &&
           colliders == o.colliders;
  }
};

class DecorationPool : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // A level whose rings may carry everything: obstacle groups, walls, rotating parts, locks.
    PlayerData::Instance().SetCurrentLevel(kLevel);
    StartScene();
    gp = GamePlay::Instance;
  }
  static constexpr int kLevel = 40;
  // The ring hangs under the turning tower as in play, at the world origin; the rotation {1, 0, 0,
  // 0} is the identity, since glm takes w first. Rings built this way stand alike, so placements
  // on them can be compared.
  PlatformObj& Ring(const std::string& variant) {
    eng::GameObject* o = world->instantiate(variant, gp->Data().rotateTransform);
    o->transform().setPosition({0, 0, 0});
    o->transform().setRotation({1, 0, 0, 0});
    gp->Data().rotateTransform->setRotation({1, 0, 0, 0});
    return *o->getComponent<PlatformObj>();
  }
  void Decorate(PlatformObj& ring, PlatformDecorator& dec, std::deque<int> draws) {
    Script s{std::move(draws)};
    dec.draw = std::ref(s);
    // The decorator uses up the anchors it is given, so it gets a copy and the ring's own list
    // stays whole for later searches.
    std::vector<eng::Transform*> points = ring.SpawnPoints;
    dec.Decorate(ring, points, ring.m_WallPoint);
    // The decorator outlives this call but the script does not, so the reference to it must be
    // dropped here.
    dec.draw = nullptr;
  }
  std::vector<eng::GameObject*> Placed(PlatformObj& ring) {
    std::vector<eng::GameObject*> out;
    // Entries are references that can be empty, so these are skipped before the pointers are
    // handed out.
    for (auto& d : ring.decorations)
      if (d) out.push_back(d.get());
    return out;
  }
  Look LookOf(eng::GameObject& o) {
    std::vector<eng::MeshRenderer*> renderers;
    std::vector<eng::Collider*> colliders;
    o.getComponentsInChildren(renderers);
    o.getComponentsInChildren(colliders);
    std::size_t live = 0;
    for (eng::Collider* c : colliders) live += c->isActiveAndEnabled();
    return {o.transform().position(), o.transform().localScale(), o.activeInHierarchy(), renderers.size(), live};
  }
  // The obstacle the physics finds straight below a point, triggers included.
  eng::GameObject* HitBelow(glm::vec3 above) {
    auto* phys = world->system<eng::PhysicsWorld>();
    auto hit = phys->raycast(above, {0, -1, 0}, 2.0f, ~0u, eng::TriggerHits::Hit);
    return hit && hit->collider ? &hit->collider->gameObject() : nullptr;
  }
  // Only the ring is destroyed; its decorations must find their own way back to the pools. The
  // step lets that finish before a test reads the counts.
  void PassRing(PlatformObj& ring) {
    world->destroy(&ring.gameObject());
    Step();
  }
  // Belongs to the scene loaded in SetUp. After another scene load, use GamePlay::Instance
  // instead.
  GamePlay* gp = nullptr;
};

TEST_F(DecorationPool, ARecycledObstacleCollidesAndRendersLikeANewOne) {
  PlatformDecorator dec(*gp, 2, 2, false, false, false, false);
  // Two clusters of 2 and 1 obstacles, then kind 0 and a coin draw of 0 that places none: three
  // obstacles in all.
  const std::deque<int> draws{2, 1, 0, 0};
  const std::size_t waiting = world->poolWaiting(gp->Data().ZhangAiWu);

  PlatformObj& first = Ring("Ring_Lock");
  Decorate(first, dec, draws);
  const auto used = Placed(first);
  ASSERT_EQ(used.size(), 3u);
  ASSERT_GE(waiting, 3u);  // the level build filled the pool
  EXPECT_EQ(world->poolWaiting(gp->Data().ZhangAiWu), waiting - 3);
  std::vector<Look> fresh;
  Step(10);  // grown part way
  for (eng::GameObject* o : used) {
    EXPECT_TRUE(o->pooled());
    fresh.push_back(LookOf(*o));
    // The ray starts half a unit above the obstacle and must meet that obstacle first, which shows
    // that the physics knows its present place and not just that a collider exists.
    EXPECT_EQ(HitBelow(o->transform().position() + glm::vec3(0, 0.5f, 0)), o);
  }
  PassRing(first);
  EXPECT_EQ(world->poolWaiting(gp->Data().ZhangAiWu), waiting);

  PlatformObj& second = Ring("Ring_Lock");
  Decorate(second, dec, draws);
  const auto again = Placed(second);
  ASSERT_EQ(again.size(), 3u);
  // Compared as sets, because the pool may hand the same objects out in another order.
  EXPECT_EQ(std::set<eng::GameObject*>(again.begin(), again.end()),
            std::set<eng::GameObject*>(used.begin(), used.end()));
  // The same number of frames as for the first ring, as the obstacles are still growing and their
  // scale depends on the time passed.
  Step(10);
  // The rings stand alike, so each placement must look as the first ring's did.
  for (std::size_t i = 0; i < again.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(LookOf(*again[i]) == fresh[i]) << "grown, placed or shown unlike a new one";
    EXPECT_EQ(HitBelow(again[i]->transform().position() + glm::vec3(0, 0.5f, 0)), again[i]);
    EXPECT_TRUE(again[i]->compareTag("ZhangAi"));
  }
}

TEST_F(DecorationPool, ARecycledRotatingPartDrawsItsTurnAgainAtItsOwnSpeed) {
  PlatformDecorator dec(*gp, 0, 1, true, false, true, false);
  std::set<float> speeds;
  // The scripted draws are the same in each round, so the direction of the turn comes from outside
  // the script; several rounds give both directions a chance to come up.
  for (int round = 0; round < 8; ++round) {
    PlatformObj& ring = Ring("Ring_Wide");
    Decorate(ring, dec, {0, 9, 0, 0});  // kind 0, rotating obstacle, the angle, no coins
    auto placed = Placed(ring);
    ASSERT_EQ(placed.size(), 1u);
    ASSERT_TRUE(placed[0]->pooled());
    Step();
    auto* rot = placed[0]->getComponent<RotateObj>();
    ASSERT_NE(rot, nullptr);
    speeds.insert(rot->speed);
    PassRing(ring);
  }
  // Both turns come up, always at the template's speed: a reuse never doubles a flip.
  EXPECT_EQ(speeds, (std::set<float>{-120.0f, 120.0f}));
}

TEST_F(DecorationPool, ARecycledLockButtonServesItsNewRing) {
  PlatformDecorator dec(*gp, 0, 1, false, false, false, true);
  // Gives null unless the ring carries exactly one button, so a leftover second button fails the
  // test too.
  auto button = [&](PlatformObj& ring) -> AnNuiObj* {
    std::vector<AnNuiObj*> found;
    ring.gameObject().getComponentsInChildren(found);
    return found.size() == 1 ? found[0] : nullptr;
  };
  PlatformObj& first = Ring("Ring_Lock");
  // Kind 0, a lock draw of 5 that locks the ring, and a coin draw of 0 that places none.
  Decorate(first, dec, {0, 5, 0});
  AnNuiObj* b = button(first);
  ASSERT_NE(b, nullptr);
  b->Hit();  // opens the first ring and flattens the button
  EXPECT_FALSE(first.locked);
  EXPECT_NE(b->transform().localScale(), glm::vec3(1));
  PassRing(first);

  PlatformObj& second = Ring("Ring_Lock");
  Decorate(second, dec, {0, 5, 0});
  // The same pointer proves that the button was reused; otherwise the checks on its cleared state
  // would say nothing about recycling.
  ASSERT_EQ(button(second), b);
  EXPECT_FALSE(b->WasHit());
  EXPECT_EQ(b->transform().localScale(), glm::vec3(1));
  ASSERT_TRUE(second.locked);
  const auto cover = Placed(second);
  ASSERT_EQ(cover.size(), 1u);
  b->Hit();
  EXPECT_FALSE(second.locked);
  EXPECT_TRUE(second.decorations.empty());
  // The second ring still stands, so it is the unlocking, not a passed ring, that sends this cover
  // back.
  Step();
  EXPECT_EQ(world->poolWaiting(gp->Data().LockedObj), 2u);  // the cover went back
}

TEST_F(DecorationPool, ARecycledWallStartsPlainBeforeTheThemePaintsIt) {
  PlatformDecorator dec(*gp, 0, 1, false, true, false, false);
  auto wallOn = [&](PlatformObj& ring) {
    auto placed = Placed(ring);
    return placed.size() == 1 ? placed[0]->getComponentInChildren<eng::MeshRenderer>() : nullptr;
  };
  PlatformObj& first = Ring("Ring_Gate");
  // Kind 2 is the plain wall on a ring that can lock; the final 0 keeps coins away, so the wall is
  // the only decoration.
  Decorate(first, dec, {2, 6, 0});
  eng::MeshRenderer* mr = wallOn(first);
  ASSERT_NE(mr, nullptr);
  ASSERT_TRUE(gp->GetCurrentBgAndColor());
  EXPECT_EQ(mr->material(), gp->GetCurrentBgAndColor()->yuanhuan);
  PassRing(first);

  // Out of the pool again, before any theme paints it.
  eng::GameObject* again = world->instantiate(gp->Data().Wall);
  ASSERT_NE(again, nullptr);
  // Getting the same renderer back shows this is the wall that was painted, so the plain material
  // below must come from a reset.
  ASSERT_EQ(again->getComponentInChildren<eng::MeshRenderer>(), mr);
  EXPECT_EQ(mr->material(), palette::Pole());
}

TEST_F(DecorationPool, ARecycledCoinBobsAboutWhereItIsPlaced) {
  PlatformDecorator dec(*gp, 0, 1, false, false, false, false);
  std::vector<eng::GameObject*> seen;
  for (int round = 0; round < 4; ++round) {
    PlatformObj& ring = Ring("Ring_Wide");
    // Kind 0, a coin draw of 9 that passes, a count of 2, then index 0 twice: the first pick
    // leaves the list, so the second takes the next anchor.
    Decorate(ring, dec, {0, 9, 2, 0, 0});  // coins: two at the first anchors left
    std::vector<eng::GameObject*> coins;
    for (eng::Transform* a : ring.SpawnPoints)
      for (eng::Transform* c : a->children())
        if (c->gameObject().compareTag("Coins")) coins.push_back(&c->gameObject());
    ASSERT_EQ(coins.size(), 2u);
    Step(30);  // past the bob's delay
    for (eng::GameObject* c : coins) {
      EXPECT_TRUE(c->pooled());
      // The height is local to the anchor. A bob that started from where the last use left the
      // coin would climb from round to round and leave this band.
      const float y = c->transform().localPosition().y;
      EXPECT_GT(y, gp->Data().CoinsPos.y) << "round " << round;
      EXPECT_LT(y, gp->Data().CoinsPos.y + 0.25f) << "round " << round;
      seen.push_back(c);
    }
    PassRing(ring);
  }
  // Four rounds of two coins make eight placements, so at most four distinct objects means that
  // coins were reused.
  EXPECT_LE(std::set<eng::GameObject*>(seen.begin(), seen.end()).size(), 4u);  // the same few coins
}

TEST_F(DecorationPool, RingPassesInPlayTakeEveryDecorationFromThePools) {
  const std::vector<std::string> kinds{gp->Data().ZhangAiWu, gp->Data().RotateZhangAi, gp->Data().RotateWall,
                                       gp->Data().Wall,      gp->Data().AnNui,         gp->Data().LockedObj,
                                       gp->Data().CoinObj};
  std::vector<std::size_t> made;
  for (const auto& k : kinds) {
    // poolSize counts objects in use as well as those waiting, so it stays put while decorations
    // are out and grows only when a new one is made.
    made.push_back(world->poolSize(k));
    EXPECT_GT(made.back(), 0u) << k << " not filled by the level build";
  }
  std::size_t placed = 0;
  for (int pass = 0; pass < 16 && gp->GetTierList().size() > 8; ++pass) {
    // The last entry is the top ring. After NormalUp the last entry is the next ring, so it must
    // be fetched again rather than kept.
    gp->GetTierList().back()->Clear();
    gp->NormalUp();  // decorates the new top ring
    for (auto& d : gp->GetTierList().back()->decorations)
      if (d) {
        EXPECT_TRUE(d->pooled()) << d->name();
        ++placed;
      }
    Step(3);
  }
  // Guards against an empty success: with hardly anything placed, unchanged pool sizes would prove
  // nothing.
  EXPECT_GT(placed, 10u);
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(world->poolSize(kinds[i]), made[i]) << kinds[i];
}

TEST_F(DecorationPool, LevelRestartsAndSceneChangesDropThePoolsWithoutLeaks) {
  // Left in use across the reload, to show that an obstacle out of its pool is dropped with the
  // scene as well.
  eng::GameObject* some = world->instantiate(gp->Data().ZhangAiWu, gp->Data().rotateTransform);
  eng::Ref<eng::GameObject> inUse = some;
  world->random().reseed(7);  // the same tower each time
  ASSERT_TRUE(world->loadSceneNow("Level"));
  Step();
  EXPECT_FALSE(inUse);
  const std::size_t objects = world->objectCount();
  const std::size_t obstacles = world->poolSize(GamePlay::Instance->Data().ZhangAiWu);
  EXPECT_GT(obstacles, 0u);
  for (int i = 0; i < 3; ++i) {
    // Reseeded before each load, since a different tower would change the object count without any
    // leak.
    world->random().reseed(7);
    ASSERT_TRUE(world->loadSceneNow("Level"));
    Step();
    EXPECT_EQ(world->objectCount(), objects);
    // Waiting is compared with the full pool size: just after a load no obstacle is out, and the
    // pool has not grown.
    EXPECT_EQ(world->poolWaiting(GamePlay::Instance->Data().ZhangAiWu), obstacles);
  }
  // A reward level places none: they wait through it, and the level after makes no more.
  const std::string obstacle = GamePlay::Instance->Data().ZhangAiWu;
  // The name was copied beforehand, so these checks do not need the level's data while the reward
  // scene is loaded.
  const std::size_t kept = world->poolSize(obstacle);
  ASSERT_TRUE(world->loadSceneNow("Reward"));
  Step();
  EXPECT_EQ(world->poolSize(obstacle), kept);
  EXPECT_EQ(world->poolWaiting(obstacle), kept);
  world->random().reseed(7);
  ASSERT_TRUE(world->loadSceneNow("Level"));
  Step();
  EXPECT_EQ(world->poolSize(obstacle), kept);
}

}  // namespace
}  // namespace rf
