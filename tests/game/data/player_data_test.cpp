// The player record: fresh-install values, the launch counter across runs on a real store
// file, coin spending at the balance's edge, and the boolean text rule.
#include "game/data/player_data.h"

#include <gtest/gtest.h>

#include "game/data/prefs_util.h"
#include "tests/game/data/data_fixture.h"

namespace {
using rf::PlayerData;
using rf::PrefsUtil;

class PlayerDataTest : public rf_test::GameDataTest {};

TEST_F(PlayerDataTest, FreshInstallReadsDefaultsAndCountsTheFirstLaunch) {
  PlayerData& p = PlayerData::Instance();
  EXPECT_EQ(p.GetCoins(), 0);
  EXPECT_EQ(p.GetBestScore(), 0);
  EXPECT_EQ(p.GetCurrentLevel(), 0);
  EXPECT_EQ(p.GetOpenAppCount(), 1);
  EXPECT_EQ(p.store.GetPlayGameNum(), 1);
  EXPECT_FALSE(p.store.GetShowRate());
  EXPECT_FALSE(p.store.GetRemoveAds());
  EXPECT_EQ(eng::store().getInt("STR_OPEN_APPLICATION", -1), 2);
  // Read-only keys are never written.
  for (const char* key :
       {"STR_COINS", "STR_SCORE", "CURRENT_LEVEL", "STR_PLAY_GAME_NUM", "STR_SHOW_RATE", "REMOVE_ADS"})
    EXPECT_FALSE(eng::store().hasKey(key)) << key;

  // The same run asks again: the same record, no second launch counted.
  EXPECT_EQ(&PlayerData::Instance(), &p);
  EXPECT_EQ(eng::store().getInt("STR_OPEN_APPLICATION", -1), 2);
}

TEST_F(PlayerDataTest, LaunchCounterRisesByOnePerRunOnTheSqliteFile) {
  useSqliteStore();
  EXPECT_EQ(PlayerData::Instance().GetOpenAppCount(), 1);
  PlayerData::Instance().AddCoins(7);
  PlayerData::Instance().SetCurrentLevel(4);
  PlayerData::Instance().SetBestScore(31);

  restartApp();
  PlayerData& second = PlayerData::Instance();
  EXPECT_EQ(second.GetOpenAppCount(), 2);
  EXPECT_EQ(second.GetCoins(), 7);
  EXPECT_EQ(second.GetCurrentLevel(), 4);
  EXPECT_EQ(second.GetBestScore(), 31);

  restartApp();  // the file itself now says 3
  EXPECT_EQ(eng::store().getInt("STR_OPEN_APPLICATION", -1), 3);
}

TEST_F(PlayerDataTest, SpendCoinsSucceedsOnlyWhenTheBalanceCovers) {
  struct Case {
    int balance, price;
    bool ok;
    int after;
  };
  for (const Case& c :
       {Case{200, 200, true, 0}, Case{199, 200, false, 199}, Case{500, 200, true, 300}, Case{0, 0, true, 0}}) {
    SCOPED_TRACE(std::to_string(c.balance) + " coins, price " + std::to_string(c.price));
    useSqliteStore();
    eng::store().deleteAll();
    PlayerData::ResetForTests();
    PlayerData::Instance().AddCoins(c.balance);
    EXPECT_EQ(PlayerData::Instance().SpendCoins(c.price), c.ok);
    EXPECT_EQ(PlayerData::Instance().GetCoins(), c.after);
    restartApp();
    EXPECT_EQ(eng::store().getInt("STR_COINS", -1), c.after);
    EXPECT_EQ(PlayerData::Instance().GetCoins(), c.after);
  }
}

TEST_F(PlayerDataTest, BestScoreSetterDoesNotCompare) {
  PlayerData& p = PlayerData::Instance();
  p.SetBestScore(40);
  p.SetBestScore(12);
  EXPECT_EQ(p.GetBestScore(), 12);
  EXPECT_EQ(eng::store().getInt("STR_SCORE", -1), 12);
}

TEST_F(PlayerDataTest, StoredFlagsAreReadWithTheRecord) {
  eng::store().setString("STR_SHOW_RATE", "true");
  eng::store().setString("REMOVE_ADS", "True");
  eng::store().setInt("STR_PLAY_GAME_NUM", 9);
  eng::store().setInt("STR_OPEN_APPLICATION", 41);
  PlayerData& p = PlayerData::Instance();
  EXPECT_TRUE(p.store.GetShowRate());
  EXPECT_FALSE(p.store.GetRemoveAds());
  EXPECT_EQ(p.store.GetPlayGameNum(), 9);
  EXPECT_EQ(p.GetOpenAppCount(), 41);
  EXPECT_EQ(eng::store().getInt("STR_OPEN_APPLICATION", -1), 42);
}

TEST_F(PlayerDataTest, GetBoolIsTrueExactlyForTheTextTrue) {
  struct Case {
    const char* stored;  // nullptr: key absent
    bool fallback;
    bool expected;
  };
  for (const Case& c : {Case{"true", false, true}, Case{"True", true, false}, Case{"TRUE", true, false},
                        Case{"false", true, false}, Case{"1", true, false}, Case{" true", true, false},
                        Case{"", true, false}, Case{nullptr, true, true}, Case{nullptr, false, false}}) {
    SCOPED_TRACE(c.stored ? std::string("\"") + c.stored + "\"" : std::string("absent"));
    eng::store().deleteAll();
    if (c.stored) eng::store().setString("Flag", c.stored);
    EXPECT_EQ(PrefsUtil::GetBool("Flag", c.fallback), c.expected);
  }
}

TEST_F(PlayerDataTest, SetBoolStoresTheTextsAndSetIntTheInteger) {
  PrefsUtil::SetBool("A", true);
  PrefsUtil::SetBool("B", false);
  PrefsUtil::SetInt("C", -17);
  EXPECT_EQ(eng::store().getString("A", "?"), "true");
  EXPECT_EQ(eng::store().getString("B", "?"), "false");
  EXPECT_EQ(eng::store().getInt("C", 0), -17);
  EXPECT_EQ(PrefsUtil::GetInt("missing", 5), 5);
}

}  // namespace
