// The pool manager: building from the pool asset (and refusing a bad one), routing by name,
// release to the owning pool, and the level-start reset.
#include "game/fx/pool_manager.h"

#include <gtest/gtest.h>

#include "tests/game/data/data_fixture.h"

namespace {
using rf::PoolManager;

// Runs the pool manager on small pool.json files that the tests write into the fixture's asset
// folder. SetUp registers a creator for each of the two template names, so a pool can make a plain
// object named after its template. A test has to write the asset before anything asks for pools,
// because both Load and the first use through Instance read it. What is then checked is the pools,
// the objects they hand out and the error text of a refused load.
class PoolManagerTest : public rf_test::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // The lambda copies the pointer, which stays good after the loop because it points at a string
    // literal.
    for (const char* name : {"Spark", "Splat"})
      world().registerPrefab(name,
                             [name](eng::World& w, eng::Transform* parent) { return &w.createObject(name, parent); });
  }
  void writePools(const std::string& text) { rf_test::writeFile(assets() / "pool.json", text); }
  std::string poolFile() const { return (assets() / "pool.json").string(); }
  void loadTwoPools() {
    // Splats leaves out MaxCount on purpose, so that the default of 20 can be seen next to the
    // explicit 3 of Sparks.
    writePools(R"({"PoolList": [{"Name": "Sparks", "Prefab": "Spark", "MaxCount": 3},
                                {"Name": "Splats", "Prefab": "Splat"}]})");
    std::string error;
    ASSERT_TRUE(PoolManager::Load(&error)) << error;
  }
};

TEST_F(PoolManagerTest, PoolsAreBuiltInListOrderWithTheirCounts) {
  loadTwoPools();
  PoolManager& m = PoolManager::Instance();
  ASSERT_EQ(m.pools().size(), 2u);
  EXPECT_EQ(m.pools()[0].Name, "Sparks");
  EXPECT_EQ(m.pools()[0].MaxCount, 3);
  EXPECT_EQ(m.pools()[1].MaxCount, 20);
  eng::GameObject* splat = m.Get("Splats");
  ASSERT_TRUE(splat);
  // The object carries the template's name, Splat, and not the pool's name, Splats.
  EXPECT_EQ(splat->name(), "Splat");
  EXPECT_TRUE(m.Find("Splats")->Contains(splat));
}

TEST_F(PoolManagerTest, UnknownNameIsLoggedAndGivesNothing) {
  loadTwoPools();
  EXPECT_EQ(PoolManager::Instance().Get("Fireworks"), nullptr);
  EXPECT_TRUE(logged("没有这个 Fireworks 池子！")) << logText();
}

TEST_F(PoolManagerTest, FirstUseLoadsThePoolResource) {
  // Load is not called here: the Get below has to read the asset by itself.
  writePools(R"({"PoolList": [{"Name": "Sparks", "Prefab": "Spark"}]})");
  EXPECT_TRUE(PoolManager::Instance().Get("Sparks"));
}

TEST_F(PoolManagerTest, BadAssetFailsTheLoadNamingFileAndFaultAndLeavesNoPools) {
  struct Case {
    const char* what;
    const char* text;
    const char* fault;
  };
  // Indexes in the faults count from 0, so PoolList[2] is the third entry. Two good entries stand
  // before that duplicate, which shows that a late fault also discards the pools already read.
  // 1e400 is above the largest double, about 1.8e308, so it fails in the parser and is reported by
  // line, not by list entry. In the last case the value is missing on the second line, hence
  // ":2:".
  const Case cases[] = {
      {"duplicate name",
       R"({"PoolList": [{"Name": "Sparks", "Prefab": "Spark"}, {"Name": "Splats", "Prefab": "Splat"},
                        {"Name": "Sparks", "Prefab": "Splat"}]})",
       "PoolList[2].Name: duplicate pool name \"Sparks\""},
      {"missing name", R"({"PoolList": [{"Prefab": "Spark"}]})", "PoolList[0].Name: missing"},
      {"missing template", R"({"PoolList": [{"Name": "Sparks"}]})", "PoolList[0].Prefab: missing"},
      {"count as text", R"({"PoolList": [{"Name": "Sparks", "Prefab": "Spark", "MaxCount": "9"}]})",
       "PoolList[0].MaxCount: expected a whole number in 1..1000, got a text"},
      {"count zero", R"({"PoolList": [{"Name": "Sparks", "Prefab": "Spark", "MaxCount": 0}]})",
       "PoolList[0].MaxCount: expected a whole number in 1..1000, got 0"},
      {"count of the largest int", R"({"PoolList": [{"Name": "Sparks", "Prefab": "Spark", "MaxCount": 2147483647}]})",
       "PoolList[0].MaxCount: expected a whole number in 1..1000, got 2147483647"},
      {"count beyond a double", R"({"PoolList": [{"Name": "Sparks", "Prefab": "Spark", "MaxCount": 1e400}]})",
       "pool.json:1:"},
      {"no list", R"({"Pools": []})", "PoolList: missing"},
      {"not JSON", "{\"PoolList\": [\n  {\"Name\": }\n]}", ":2:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writePools(c.text);
    std::string error;
    EXPECT_FALSE(PoolManager::Load(&error));
    // File and fault are looked for separately, so the wording between them may change without
    // breaking the test.
    EXPECT_NE(error.find(poolFile()), std::string::npos) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_TRUE(PoolManager::Instance().pools().empty());
    EXPECT_FALSE(PoolManager::Instance().Has("Sparks"));
  }
}

TEST_F(PoolManagerTest, MissingAssetFailsTheLoad) {
  std::string error;
  EXPECT_FALSE(PoolManager::Load(&error));
  EXPECT_NE(error.find("pool"), std::string::npos) << error;
}

TEST_F(PoolManagerTest, ReleaseGoesToTheOwningPoolAndIgnoresOthers) {
  loadTwoPools();
  PoolManager& m = PoolManager::Instance();
  eng::GameObject* splat = m.Get("Splats");
  eng::GameObject* spark = m.Get("Sparks");
  // It has the same name as the Splats pool's objects, so the manager must decide by membership
  // and not by name.
  eng::GameObject& foreign = world().createObject("Splat");
  m.Release(&foreign);
  m.Release(nullptr);
  EXPECT_TRUE(foreign.activeSelf());
  m.Release(splat);
  EXPECT_FALSE(splat->activeSelf());
  EXPECT_TRUE(spark->activeSelf());

  // An instance on its way out is left alone.
  world().destroy(spark);
  // The object is still read after destroy, so this relies on destruction being completed later
  // and not inside the call. Staying active is the sign that Release did not take it back.
  m.Release(spark);
  EXPECT_TRUE(spark->activeSelf());
}

TEST_F(PoolManagerTest, ResetAllEmptiesEveryPool) {
  loadTwoPools();
  PoolManager& m = PoolManager::Instance();
  m.Get("Sparks");
  m.Get("Splats");
  // ResetAll makes the pools forget their instances but does not destroy them, so both objects are
  // still counted in the world.
  m.ResetAll();
  for (const rf::ObjectPool& p : m.pools()) EXPECT_TRUE(p.PrefabList.empty()) << p.Name;
  EXPECT_EQ(world().objectCount(), 2u);  // the instances belong to their scene
}

}  // namespace
