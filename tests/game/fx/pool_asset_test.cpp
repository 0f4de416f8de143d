// The shipped pool asset against its users: every pool the game asks for exists, including
// each theme's break effect and each skin's paint splat.
#include <gtest/gtest.h>

#include "game/data/skin_catalog.h"
#include "game/fx/pool_manager.h"
#include "game/tower/color_set_library.h"
#include "tests/game/data/data_fixture.h"

namespace {

// Checks that the shipped asset files agree with one another. SetUp points the asset root at the
// shipped assets before PoolManager::Load, which takes the root as it finds it. The tests then
// gather names from a fixed list, the colour sets and the skin catalogue, and look each one up in
// the loaded manager through hasPool.
class PoolAssetTest : public rf_test::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    eng::resources::setAssetRoot(RF_TEST_ASSETS);
    std::string error;
    ASSERT_TRUE(rf::PoolManager::Load(&error)) << error;
  }
  static bool hasPool(const std::string& name) { return rf::PoolManager::Instance().Has(name); }
};

TEST_F(PoolAssetTest, FixedPoolNamesExist) {
  for (const char* name :
       {"Coins", "Particle_coin", "Partical_hitextrm", "Partical_Ring", "Huan", "Score", "Message", "Particle_suo"})
    EXPECT_TRUE(hasPool(name)) << name;
}

TEST_F(PoolAssetTest, EveryThemeBreakEffectHasAPool) {
  std::string error;
  ASSERT_TRUE(rf::ColorSetLibrary::Load(&error)) << error;
  const auto& themes = rf::ColorSetLibrary::Instance().List().list;
  // The count is tied to the colorId bound of 20 in the skin test below: with twenty themes the
  // last valid index is 19. A new theme means changing both numbers.
  ASSERT_EQ(themes.size(), 20u);
  for (const auto& t : themes) EXPECT_TRUE(hasPool(t.preName)) << t.name << ": " << t.preName;
}

TEST_F(PoolAssetTest, EverySkinSplatHasAPoolAndEverySkinATheme) {
  std::string error;
  auto skins = rf::SkinCatalog::Read("skins", &error);
  ASSERT_TRUE(skins) << error;
  for (const auto& s : skins->skins()) {
    EXPECT_TRUE(hasPool(s.effectName)) << s.name << ": " << s.effectName;
    EXPECT_LT(s.colorId, 20) << s.name;
  }
  // The splat colour table is keyed by pool name, so its keys are checked as well as the effect
  // each skin names.
  for (const auto& [name, colour] : skins->splatColors()) EXPECT_TRUE(hasPool(name)) << name;
}

TEST_F(PoolAssetTest, EveryPoolHasATemplateNameAndARoomyCount) {
  for (const rf::ObjectPool& p : rf::PoolManager::Instance().pools()) {
    EXPECT_FALSE(p.Prefab.empty()) << p.Name;
    EXPECT_GE(p.MaxCount, 2) << p.Name;
  }
}

}  // namespace
