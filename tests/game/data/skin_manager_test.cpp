// The skin collection: fresh install, lock keys, the unlock target as skins are bought or
// freed, the random locked skin, and a damaged current-skin key.
#include "game/data/skin_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "game/data/prefs_util.h"
#include "tests/game/data/data_fixture.h"

namespace {
using rf::SkinManager;

// SkinManager is run against a store whose keys are planted or inspected directly. The first
// Instance() after a reset builds the 20 records from the lock keys, repairs contradictory ones,
// and sets currentSkin and unlockTarget, which point into the skins list. Keys planted later would
// go unnoticed, so tests write them first. Changes made through the records and SelectSkin reach
// the store at once, but the target moves on only when PickUnlockTarget is called.
class SkinManagerTest : public rf_test::GameDataTest {
 protected:
  // Writes the flags past the manager, so it has an effect only before the first Instance() call
  // that builds the records.
  static void unlockInStore(std::initializer_list<int> ids) {
    for (int id : ids) rf::PrefsUtil::SetBool("STR_LOCKED" + std::to_string(id), false);
  }
};

TEST_F(SkinManagerTest, FreshInstallHasSkinZeroFreeAndCurrentAndSkinOneAsTarget) {
  SkinManager& m = SkinManager::Instance();
  ASSERT_EQ(m.skins.size(), 20u);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(m.skins[i].GetId(), i);
    EXPECT_EQ(m.skins[i].IsLocked(), i != 0) << i;
    EXPECT_EQ(m.skins[i].GetLockNum(), 3) << i;
  }
  // Skin 0 is freed by writing its key, while the others have no key at all: a missing flag means
  // locked, and a missing count means 3.
  EXPECT_EQ(eng::store().getString("STR_LOCKED0", "?"), "false");
  EXPECT_FALSE(eng::store().hasKey("STR_LOCKED1"));
  ASSERT_TRUE(m.currentSkin);
  EXPECT_EQ(m.currentSkin->GetId(), 0);
  ASSERT_TRUE(m.unlockTarget);
  EXPECT_EQ(m.unlockTarget->GetId(), 1);
  EXPECT_EQ(m.tryOnSkin, nullptr);
  EXPECT_EQ(&SkinManager::Instance(), &m);
}

TEST_F(SkinManagerTest, LockKeysAppendTheDecimalIdWithoutSeparator) {
  useSqliteStore();
  SkinManager& m = SkinManager::Instance();
  m.skins[7].SetLocked(false);
  m.skins[12].SetLockNum(1);
  m.skins[1].SetLockNum(2);
  EXPECT_EQ(eng::store().getString("STR_LOCKED7", "?"), "false");
  EXPECT_EQ(eng::store().getInt("STR_LOCKED_NUM12", -1), 1);
  EXPECT_EQ(eng::store().getInt("STR_LOCKED_NUM1", -1), 2);

  restartApp();
  SkinManager& again = SkinManager::Instance();
  EXPECT_FALSE(again.skins[7].IsLocked());
  // Lowering the count through SetLockNum does not open the skin; the flag is a separate key.
  EXPECT_TRUE(again.skins[12].IsLocked());
  EXPECT_EQ(again.skins[12].GetLockNum(), 1);
  EXPECT_EQ(again.skins[1].GetLockNum(), 2);
  EXPECT_EQ(again.skins[2].GetLockNum(), 3);
}

TEST_F(SkinManagerTest, UnlockTargetIsTheLowestLockedIdFromOne) {
  struct Case {
    std::initializer_list<int> unlocked;
    int target;
  };
  // The search starts at 1 and stops at the first locked id: with 2 and 3 open the target is 1,
  // and with 1, 3, 4 and 5 open it is the gap at 2. Skin 0 is never a candidate, so opening it
  // changes nothing.
  for (const Case& c : {Case{{1, 2}, 3}, Case{{2, 3}, 1}, Case{{1, 3, 4, 5}, 2}, Case{{0}, 1}}) {
    eng::store().deleteAll();
    SkinManager::ResetForTests();
    unlockInStore(c.unlocked);
    SkinManager& m = SkinManager::Instance();
    ASSERT_TRUE(m.unlockTarget);
    EXPECT_EQ(m.unlockTarget->GetId(), c.target);
  }
}

TEST_F(SkinManagerTest, BoughtTargetStaysUntilRecomputed) {
  SkinManager& m = SkinManager::Instance();
  m.skins[1].SetLocked(false);  // bought in the shop
  // SetLocked leaves the pointer alone, so until the next PickUnlockTarget the target can be a
  // skin that is already open.
  EXPECT_EQ(m.unlockTarget->GetId(), 1);
  m.PickUnlockTarget();
  EXPECT_EQ(m.unlockTarget->GetId(), 2);
}

TEST_F(SkinManagerTest, CageOpenedByLevelWinsMovesTheTargetOn) {
  useSqliteStore();
  SkinManager& m = SkinManager::Instance();
  rf::SkinRecord* target = m.unlockTarget;
  // Three rounds take the count from 3 to 0. SetLockNum never touches the flag, so the unlock has
  // to follow as its own call.
  for (int left = 2; left >= 0; --left) target->SetLockNum(target->GetLockNum() - 1);
  target->SetLocked(false);
  m.SelectSkin(target->GetId());
  m.PickUnlockTarget();
  EXPECT_EQ(m.unlockTarget->GetId(), 2);

  restartApp();
  SkinManager& again = SkinManager::Instance();
  EXPECT_EQ(again.currentSkin->GetId(), 1);
  EXPECT_EQ(again.skins[1].GetLockNum(), 0);
  EXPECT_EQ(again.unlockTarget->GetId(), 2);
}

TEST_F(SkinManagerTest, AllUnlockedLeavesNoTargetLogsItAndHasNoRandomSkin) {
  for (int id = 1; id < 20; ++id) unlockInStore({id});
  SkinManager& m = SkinManager::Instance();
  EXPECT_EQ(m.unlockTarget, nullptr);
  EXPECT_TRUE(logged("全部解锁")) << logText();
  // With no locked skin to draw from the result is -1, which callers must not use as an index.
  EXPECT_EQ(m.RandomLockedSkinId(), -1);
}

TEST_F(SkinManagerTest, RandomLockedSkinIsDrawnUniformlyAmongLockedOnes) {
  for (int id = 1; id < 20; ++id)
    if (id != 3 && id != 9 && id != 15) unlockInStore({id});
  SkinManager& m = SkinManager::Instance();
  const int locked[] = {3, 9, 15};
  // Both generators share a seed and must stay in step for 60 draws. This holds only if each call
  // makes exactly one range(0, 3) draw and uses it as an index into the locked ids in ascending
  // order; an extra draw would shift all later results.
  eng::Random draws(1234), expected(1234);
  std::set<int> seen;
  for (int i = 0; i < 60; ++i) {
    int id = m.RandomLockedSkinId(draws);
    EXPECT_EQ(id, locked[expected.range(0, 3)]);
    seen.insert(id);
  }
  EXPECT_EQ(seen, (std::set<int>{3, 9, 15}));

  // Without a generator handed in, the running world's is used.
  world().random().reseed(77);
  eng::Random same(77);
  EXPECT_EQ(m.RandomLockedSkinId(), locked[same.range(0, 3)]);
}

TEST_F(SkinManagerTest, StoredCurrentSkinIsUsedEvenWhenLocked) {
  eng::store().setInt("CURRENT_CAR", 5);
  SkinManager& m = SkinManager::Instance();
  EXPECT_EQ(m.currentSkin->GetId(), 5);
  // Being locked is no reason to reject the stored choice; only an id outside the list is.
  EXPECT_TRUE(m.currentSkin->IsLocked());
}

TEST_F(SkinManagerTest, DamagedCurrentSkinFallsBackToSkinZeroAndKeepsTheKey) {
  // 20 is the first id past the end and -1 the last one before the start, so both edges are
  // covered. The game falls back to skin 0 in memory, but the bad key stays as it was.
  for (int stored : {25, 20, -1}) {
    SCOPED_TRACE(stored);
    eng::store().deleteAll();
    eng::log::clearCapture();
    SkinManager::ResetForTests();
    eng::store().setInt("CURRENT_CAR", stored);
    SkinManager& m = SkinManager::Instance();
    EXPECT_EQ(m.currentSkin->GetId(), 0);
    EXPECT_TRUE(logged("CURRENT_CAR " + std::to_string(stored))) << logText();
    EXPECT_EQ(eng::store().getInt("CURRENT_CAR", 0), stored);
  }
}

TEST_F(SkinManagerTest, ASkinSavedLockedWithNoPadlockLeftIsUnlockedAtStartUp) {
  struct Case {
    const char* locked;  // the stored flag
    int count;           // the stored padlocks left
    bool lockedAfter;
    bool repaired;
  } cases[] = {
      {"true", 0, false, true},   // closed between the padlock and the cage opening
      {"true", -2, false, true},  // then won on: the count ran below zero
      {"true", 1, true, false},  {"true", 3, true, false}, {"false", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.locked << " " << c.count);
    eng::store().deleteAll();
    eng::log::clearCapture();
    SkinManager::ResetForTests();
    eng::store().setString("STR_LOCKED7", c.locked);
    eng::store().setInt("STR_LOCKED_NUM7", c.count);
    SkinManager& m = SkinManager::Instance();
    // The repair needs both signs: a flag still saying locked and a count of 0 or less. One
    // padlock left keeps the skin locked, and an already open skin with count 0 needs no repair
    // and logs nothing.
    EXPECT_EQ(m.skins[7].IsLocked(), c.lockedAfter);
    EXPECT_EQ(eng::store().getString("STR_LOCKED7", "?"), c.lockedAfter ? "true" : "false");
    EXPECT_EQ(logged("skin 7 was saved locked with " + std::to_string(c.count) + " padlocks left"), c.repaired)
        << logText();
    if (c.repaired) {
      // A count of -2 is brought back to 0 in the store together with the flag, so the next start
      // finds nothing to repair.
      EXPECT_EQ(eng::store().getInt("STR_LOCKED_NUM7", -9), 0);
    }
  }
}

TEST_F(SkinManagerTest, TheLastPadlockStoresTheUnlockWithTheCount) {
  SkinManager& m = SkinManager::Instance();
  rf::SkinRecord& s = m.skins[3];
  // TakeLock returns the padlocks left after the call, so the first of three gives 2.
  EXPECT_EQ(s.TakeLock(), 2);
  EXPECT_EQ(s.TakeLock(), 1);
  EXPECT_EQ(eng::store().getString("STR_LOCKED3", "?"), "?") << "still locked, never written";
  // The call that reaches 0 also clears the lock and stores both keys, so no separate SetLocked is
  // needed, unlike after SetLockNum.
  EXPECT_EQ(s.TakeLock(), 0);
  EXPECT_FALSE(s.IsLocked());
  EXPECT_EQ(eng::store().getString("STR_LOCKED3", "?"), "false");
  EXPECT_EQ(eng::store().getInt("STR_LOCKED_NUM3", -9), 0);
  EXPECT_EQ(s.TakeLock(), 0) << "never below zero";
}

TEST_F(SkinManagerTest, SelectSkinPersistsTheId) {
  SkinManager& m = SkinManager::Instance();
  m.SelectSkin(14);
  // The pointer must be the list element itself, so that later changes to the record show through
  // currentSkin.
  EXPECT_EQ(m.currentSkin, &m.skins[14]);
  EXPECT_EQ(eng::store().getInt("CURRENT_CAR", -1), 14);
}

}  // namespace
