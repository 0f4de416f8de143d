// The player record: fresh-install values, the launch counter across runs on a real store
// file, coin spending at the balance's edge, and the boolean text rule.
#include "game/data/player_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "game/data/prefs_util.h"
#include "tests/game/data/data_fixture.h"

namespace {
using rf::PlayerData;
using rf::PrefsUtil;

// Each test sets up a key-value store, asks PlayerData for its shared record, and then checks both
// the getters and the raw keys underneath. The record is read from the store on the first
// Instance() call, and later calls return that same object, so a test that plants stored values
// must do so before asking for it. ResetForTests drops the record within a test, while restartApp
// stands for a new run that sees only what was persisted.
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
  // The key holds the number of the next launch: loading hands out the default 1 and stores 2 at
  // once, so the getter and the key differ by one for the whole run.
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
  // Run one read 1 and stored 2, run two read 2 and stored 3. Nobody has asked for the record
  // since the second restart, so 3 is still what run two left behind.
  EXPECT_EQ(eng::store().getInt("STR_OPEN_APPLICATION", -1), 3);
}

TEST_F(PlayerDataTest, SpendCoinsSucceedsOnlyWhenTheBalanceCovers) {
  struct Case {
    int balance, price;
    bool ok;
    int after;
  };
  // The edge is inclusive: 200 coins pay a price of 200 and leave 0, while 199 are refused and
  // stay 199. A price of 0 succeeds even with an empty balance.
  for (const Case& c :
       {Case{200, 200, true, 0}, Case{199, 200, false, 199}, Case{500, 200, true, 300}, Case{0, 0, true, 0}}) {
    SCOPED_TRACE(std::to_string(c.balance) + " coins, price " + std::to_string(c.price));
    useSqliteStore();
    // Both steps are needed for a clean case: deleteAll removes the coins the previous case
    // persisted, and ResetForTests drops the record in memory, which would still carry the old
    // balance.
    eng::store().deleteAll();
    PlayerData::ResetForTests();
    PlayerData::Instance().AddCoins(c.balance);
    EXPECT_EQ(PlayerData::Instance().SpendCoins(c.price), c.ok);
    EXPECT_EQ(PlayerData::Instance().GetCoins(), c.after);
    restartApp();
    // The -1 default tells a missing key from a stored 0, so the balance must have been written
    // even when it ends at nothing.
    EXPECT_EQ(eng::store().getInt("STR_COINS", -1), c.after);
    EXPECT_EQ(PlayerData::Instance().GetCoins(), c.after);
  }
}

TEST_F(PlayerDataTest, BestScoreSetterDoesNotCompare) {
  PlayerData& p = PlayerData::Instance();
  p.SetBestScore(40);
  // The lower score replaces the higher one in memory and in the store; a caller that wants to
  // keep the maximum has to compare before it calls.
  p.SetBestScore(12);
  EXPECT_EQ(p.GetBestScore(), 12);
  EXPECT_EQ(eng::store().getInt("STR_SCORE", -1), 12);
}

TEST_F(PlayerDataTest, StoredFlagsAreReadWithTheRecord) {
  eng::store().setString("STR_SHOW_RATE", "true");
  // The capital letter is deliberate: only the exact text "true" counts as set, so this flag reads
  // false.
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
  // In each row with a stored text the fallback is the opposite of the expected result, so a
  // GetBool that wrongly used the fallback would fail. The fallback decides only when the key is
  // absent.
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

// Stored values anyone may have edited: held to their range as read, with a warning naming the
// key, and never written back unless the game changes them.
TEST_F(PlayerDataTest, EditedValuesAreHeldToTheirRangeAsRead) {
  using S = rf::PlayerDataStore;
  struct Case {
    const char* key;
    int stored;
    const char* text;  // stored as a text instead when set
    // A plain function pointer, so the readers below must stay lambdas without captures; one with
    // a capture would not convert.
    int (*read)(PlayerData&);
    int expected;
    const char* warning;
  };
  const auto level = [](PlayerData& p) { return p.GetCurrentLevel(); };
  const auto coins = [](PlayerData& p) { return p.GetCoins(); };
  const auto launch = [](PlayerData& p) { return p.GetOpenAppCount(); };
  const auto best = [](PlayerData& p) { return p.GetBestScore(); };
  // Out-of-range numbers go to the nearer bound, so level -3 reads as 0 and 2147483647 as
  // 100000000. A text gives 0 even when it spells a valid number such as "12". The row with no
  // warning sits exactly on the upper bound, which is still in range.
  const Case cases[] = {
      {"CURRENT_LEVEL", INT32_MAX, nullptr, level, S::kMaxLevel,
       "prefs: stored CURRENT_LEVEL = 2147483647 is outside 0..100000000; read as 100000000"},
      {"CURRENT_LEVEL", -3, nullptr, level, 0, "CURRENT_LEVEL = -3 is outside 0..100000000; read as 0"},
      {"CURRENT_LEVEL", 0, "12", level, 0, "prefs: stored CURRENT_LEVEL is not a whole number in 0..100000000"},
      {"CURRENT_LEVEL", S::kMaxLevel, nullptr, level, S::kMaxLevel, nullptr},
      {"STR_COINS", INT32_MIN, nullptr, coins, 0, "STR_COINS = -2147483648 is outside 0..1000000000"},
      {"STR_SCORE", INT32_MAX, nullptr, best, S::kMaxScore, "STR_SCORE = 2147483647"},
      {"STR_OPEN_APPLICATION", INT32_MAX, nullptr, launch, S::kMaxCount, "STR_OPEN_APPLICATION = 2147483647"},
      {"STR_OPEN_APPLICATION", 0, nullptr, launch, 1, "STR_OPEN_APPLICATION = 0 is outside 1..2000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    PlayerData::ResetForTests();
    eng::store().deleteAll();
    // Without this, a warning from an earlier row could satisfy this row's check, or break the row
    // that expects silence.
    eng::log::clearCapture();
    if (c.text)
      eng::store().setString(c.key, c.text);
    else
      eng::store().setInt(c.key, c.stored);
    EXPECT_EQ(c.read(PlayerData::Instance()), c.expected);
    if (c.warning) {
      EXPECT_TRUE(eng::log::capturedContains(c.warning)) << c.warning;
    } else {
      EXPECT_FALSE(eng::log::capturedContains("prefs: stored")) << "a value in range reads quietly";
    }
    // Loading always rewrites the launch counter, so unlike the other keys it cannot be compared
    // with what was stored. A stored 0 reads as 1 and leaves 2; at the top, min(2000000000,
    // 1999999999) + 1 keeps the key at 2000000000.
    if (std::string(c.key) == "STR_OPEN_APPLICATION") {
      // A launch at the top is counted without wrapping to a first launch.
      EXPECT_EQ(eng::store().getInt(c.key, 0), std::min(c.expected, S::kMaxCount - 1) + 1);
    } else {
      if (c.text) {
        EXPECT_EQ(eng::store().getString(c.key, ""), c.text) << "left as it was";
      } else {
        EXPECT_EQ(eng::store().getInt(c.key, 0), c.stored) << "left as it was";
      }
    }
  }
}

TEST_F(PlayerDataTest, WritesAreHeldToTheSameRangeSoSumsNeverWrap) {
  using S = rf::PlayerDataStore;
  PlayerData& p = PlayerData::Instance();
  p.SetCurrentLevel(S::kMaxLevel);
  p.SetCurrentLevel(p.GetCurrentLevel() + 1);
  EXPECT_EQ(p.GetCurrentLevel(), S::kMaxLevel);
  EXPECT_EQ(eng::store().getInt("CURRENT_LEVEL", 0), S::kMaxLevel);
  p.AddCoins(S::kMaxCoins - 1);
  // The balance is 999999999 here, and the plain sum of 3147483646 would not fit in 32 bits. The
  // result must be the cap, not a wrapped negative number.
  p.AddCoins(INT32_MAX);
  EXPECT_EQ(p.GetCoins(), S::kMaxCoins);
  EXPECT_EQ(eng::store().getInt("STR_COINS", 0), S::kMaxCoins);
  // A balance at the cap can still be spent from as usual, leaving 999999800.
  EXPECT_TRUE(p.SpendCoins(200));
  EXPECT_EQ(p.GetCoins(), S::kMaxCoins - 200);
}
