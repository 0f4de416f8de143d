// One pool: reuse of idle instances, growth, eviction of the oldest at MaxCount, release and
// reset.
#include "game/fx/object_pool.h"

#include <gtest/gtest.h>

#include "tests/game/data/data_fixture.h"

namespace {
using rf::ObjectPool;

class ObjectPoolTest : public rf_test::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // The template places its object itself: the pool must not move it.
    world().registerPrefab("Spark", [this](eng::World& w, eng::Transform* parent) {
      ++made;
      auto& o = w.createObject("Spark", parent);
      o.transform().setLocalPosition({1, 2, 3});
      return &o;
    });
    pool.Name = "Sparks";
    pool.Prefab = "Spark";
  }
  ObjectPool pool;
  int made = 0;
};

TEST_F(ObjectPoolTest, InactiveInstanceIsHandedOutUnchanged) {
  eng::GameObject* first = pool.Get();
  ASSERT_TRUE(first);
  first->setActive(false);
  first->transform().setLocalPosition({9, 9, 9});
  eng::GameObject* again = pool.Get();
  EXPECT_EQ(again, first);
  EXPECT_FALSE(again->activeSelf());
  EXPECT_EQ(again->transform().localPosition(), glm::vec3(9, 9, 9));
  EXPECT_EQ(made, 1);
}

TEST_F(ObjectPoolTest, BusyPoolMakesANewInstanceAtTheRootPlacedAsTheTemplate) {
  eng::GameObject* a = pool.Get();
  eng::GameObject* b = pool.Get();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(b->transform().parent(), nullptr);
  EXPECT_EQ(b->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(pool.PrefabList.size(), 2u);
  EXPECT_EQ(pool.PrefabList[1].get(), b);
}

TEST_F(ObjectPoolTest, GetPastMaxCountDestroysTheOldestEvenWhenActive) {
  ASSERT_EQ(pool.MaxCount, 20);
  std::vector<eng::Ref<eng::GameObject>> handed;
  for (int i = 0; i < 20; ++i) handed.emplace_back(pool.Get());
  eng::GameObject* twentyFirst = pool.Get();
  ASSERT_TRUE(twentyFirst);
  EXPECT_EQ(made, 21);
  EXPECT_EQ(pool.PrefabList.size(), 20u);
  EXPECT_TRUE(handed[0]->destroying());
  EXPECT_FALSE(pool.Contains(handed[0].get()));
  EXPECT_EQ(pool.PrefabList.front().get(), handed[1].get());
  EXPECT_EQ(pool.PrefabList.back().get(), twentyFirst);
  world().flushDestroyed();
  EXPECT_FALSE(handed[0]);
  for (int i = 1; i < 20; ++i) EXPECT_TRUE(handed[i]) << i;
}

TEST_F(ObjectPoolTest, SmallPoolEvictsInOrder) {
  pool.MaxCount = 2;
  eng::Ref<eng::GameObject> a = pool.Get(), b = pool.Get(), c = pool.Get(), d = pool.Get();
  world().flushDestroyed();
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_TRUE(c);
  EXPECT_TRUE(d);
}

TEST_F(ObjectPoolTest, ReleaseDeactivatesOwnInstancesOnly) {
  eng::GameObject* own = pool.Get();
  eng::GameObject& foreign = world().createObject("Spark");
  pool.Release(&foreign);
  pool.Release(nullptr);
  EXPECT_TRUE(foreign.activeSelf());
  EXPECT_TRUE(own->activeSelf());
  pool.Release(own);
  EXPECT_FALSE(own->activeSelf());
  EXPECT_TRUE(pool.Contains(own));
  EXPECT_FALSE(pool.Contains(&foreign));
}

TEST_F(ObjectPoolTest, ResetForgetsInstancesWithoutDestroyingThem) {
  eng::Ref<eng::GameObject> a = pool.Get();
  pool.Reset();
  EXPECT_TRUE(pool.PrefabList.empty());
  world().flushDestroyed();
  EXPECT_TRUE(a);
  a->setActive(false);
  EXPECT_NE(pool.Get(), a.get());  // forgotten, so not handed out again
}

TEST_F(ObjectPoolTest, InstancesDestroyedWithTheirSceneAreNotHandedOut) {
  eng::GameObject* a = pool.Get();
  a->setActive(false);
  world().destroy(a);
  world().flushDestroyed();
  eng::GameObject* b = pool.Get();
  ASSERT_TRUE(b);
  EXPECT_EQ(pool.PrefabList.size(), 1u);
  EXPECT_EQ(made, 2);
}

TEST_F(ObjectPoolTest, UnknownTemplateGivesNothing) {
  pool.Prefab = "NoSuchTemplate";
  EXPECT_EQ(pool.Get(), nullptr);
  EXPECT_TRUE(pool.PrefabList.empty());
  EXPECT_TRUE(logged("NoSuchTemplate"));
}

}  // namespace

namespace {
// Prepared ahead, a pool builds nothing while it runs: new instances, and the one that replaces
// an evicted instance, come from the world's pool of the template, and an evicted one goes back
// to it, reading as gone to its old handles.
TEST_F(ObjectPoolTest, APreparedPoolBuildsNothingAndRecyclesWhatItEvicts) {
  pool.MaxCount = 3;
  pool.Prepare(world());
  const int built = made;
  EXPECT_GE(built, 3);
  std::vector<eng::Ref<eng::GameObject>> handed;
  for (int i = 0; i < 3; ++i) handed.emplace_back(pool.Get());
  for (const auto& h : handed) {
    ASSERT_TRUE(h);
    EXPECT_EQ(h->transform().parent(), nullptr);  // at the root, placed as the template places it
    EXPECT_EQ(h->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(h->activeSelf());
  }
  for (int round = 0; round < 10; ++round) {
    eng::GameObject* next = pool.Get();  // all busy: the oldest is evicted
    ASSERT_TRUE(next);
    EXPECT_EQ(pool.PrefabList.size(), 3u);
    world().frame(1 / 60.f);
  }
  EXPECT_EQ(made, built);
  EXPECT_FALSE(handed[0]);  // evicted: its handles read empty though the object lives on
  EXPECT_EQ(pool.PrefabList.capacity(), 3u);
}
}  // namespace
