// SQLite on recycled memory: a warm commit takes nothing from the heap, and the blocks it hands
// back keep their contents apart (a block reused while still in use would mix two values).
#include "engine/storage/sqlite_memory.h"

#include <gtest/gtest.h>

#include "engine/storage/sqlite_store.h"
#include "tests/engine/storage/storage_fixture.h"
#include "tests/support/alloc_probe/alloc_probe.h"

namespace {
// Before main, so before any test of this suite opens a connection.
const bool kRecycled = eng::useRecycledSqliteMemory();

class SqliteMemory : public storage_test::TempFolder {};

TEST_F(SqliteMemory, AWarmCommitAllocatesNothing) {
  ASSERT_TRUE(kRecycled);
  if (!probe::countsMalloc()) GTEST_SKIP() << "malloc is the sanitizer's in this build";
  std::string error;
  auto s = eng::SqliteStore::openInFolder(dir(), &error);
  ASSERT_TRUE(s) << error;
  for (int i = 0; i < 20; ++i) {  // warm: statements run, their blocks come back
    s->setInt("STR_COINS", i);
    s->setString("Mute", i % 2 ? "true" : "false");
    ASSERT_TRUE(s->commit());
  }
  probe::AllocProbe probe(probe::Count::NewAndMalloc);
  for (int i = 0; i < 50; ++i) {
    s->setInt("STR_COINS", 100 + i);
    s->setInt("STR_SCORE", i);
    s->setString("Mute", i % 2 ? "true" : "false");
    ASSERT_TRUE(s->commit());
  }
  EXPECT_EQ(probe.count(), 0u);
}

TEST_F(SqliteMemory, ManyValuesOfManySizesReadBackWhole) {
  ASSERT_TRUE(kRecycled);
  std::string error;
  {
    auto s = eng::SqliteStore::openInFolder(dir(), &error);
    ASSERT_TRUE(s) << error;
    for (int round = 0; round < 3; ++round) {
      for (int i = 0; i < 200; ++i) s->setString("k" + std::to_string(i), std::string(1 + i * 37 % 3000, 'a' + i % 26));
      ASSERT_TRUE(s->settle());
    }
  }
  auto s = eng::SqliteStore::openInFolder(dir(), &error);
  ASSERT_TRUE(s) << error;
  for (int i = 0; i < 200; ++i)
    ASSERT_EQ(s->getString("k" + std::to_string(i), ""), std::string(1 + i * 37 % 3000, 'a' + i % 26)) << i;
  storage_test::RawDb raw(dir() / "prefs.db");
  EXPECT_EQ(raw.column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

}  // namespace
