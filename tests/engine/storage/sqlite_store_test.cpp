// The SQLite back-end: the file it leaves, lasting writes, WAL, and recovery from bad files.
#include "engine/storage/sqlite_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/storage/storage_fixture.h"

namespace {
namespace fs = std::filesystem;

using storage_test::RawDb;

using SqliteStoreTest = storage_test::StoreFolder;

TEST_F(SqliteStoreTest, ValuesLastAcrossReopen) {
  {
    auto s = open();
    s->setInt("STR_SCORE", 1234);
    s->setInt("Second_STR", 0);  // a new key's first write of 0 (a sign-in at second 0) lasts too
    s->setString("Mute", "true");
    s->setInt("gone", 1);
    s->deleteKey("gone");
  }
  auto s = open();
  EXPECT_EQ(s->getInt("STR_SCORE", 0), 1234);
  EXPECT_EQ(s->getInt("Second_STR", 1), 0);
  EXPECT_EQ(s->getString("Mute", ""), "true");
  EXPECT_FALSE(s->hasKey("gone"));
}

// Rows lie in the file in the order they were first written, not in key order: every one is
// found after a reopen, and keys written since sort in among them.
TEST_F(SqliteStoreTest, KeysWrittenInAnyOrderAreAllFoundAfterReopen) {
  {
    open();  // makes the table
    RawDb raw(file());
    std::string sql = "BEGIN;";
    for (int i = 0; i < 600; ++i) {
      const int k = (i * 7919) % 600;  // every key once, out of order
      sql += "INSERT INTO prefs VALUES('key" + std::to_string(k) + "'," +
             (k % 3 == 0 ? "'text" + std::to_string(k) + "'" : std::to_string(k)) + ");";
    }
    raw.exec(sql + "COMMIT;");
  }
  {
    auto s = open();
    for (int k = 0; k < 600; ++k) {
      const std::string key = "key" + std::to_string(k);
      if (k % 3 == 0)
        EXPECT_EQ(s->getString(key, ""), "text" + std::to_string(k)) << key;
      else
        EXPECT_EQ(s->getInt(key, -1), k) << key;
    }
    s->setInt("key305a", 1);  // between two loaded keys
    s->setInt("a", 2);        // before them all
    s->setInt("zz", 3);       // past them all
    s->setInt("key42", 43);   // a loaded key changed
    for (int k = 0; k < 600; k += 7) EXPECT_TRUE(s->hasKey("key" + std::to_string(k))) << k << " still found";
    EXPECT_EQ(s->getInt("a", 0), 2);
    EXPECT_EQ(s->getInt("key305a", 0), 1);
    EXPECT_EQ(s->getInt("key42", 0), 43);
  }
  auto s = open();
  EXPECT_EQ(s->getInt("key305a", 0), 1);
  EXPECT_EQ(s->getInt("a", 0), 2);
  EXPECT_EQ(s->getInt("zz", 0), 3);
  EXPECT_EQ(s->getInt("key42", 0), 43);
  EXPECT_EQ(s->getInt("key599", 0), 599);
  EXPECT_EQ(s->getString("key0", ""), "text0");
}

TEST_F(SqliteStoreTest, FileHoldsTheDocumentedTableAndTypes) {
  auto s = open();
  s->setInt("coins", 30);
  s->setString("Mute", "false");
  s->setString("digits", "12");
  ASSERT_TRUE(s->commit());
  RawDb raw(file());
  EXPECT_EQ(raw.column("SELECT typeof(value) FROM prefs WHERE key = 'coins'"), std::vector<std::string>{"integer"});
  EXPECT_EQ(raw.column("SELECT typeof(value) FROM prefs WHERE key = 'Mute'"), std::vector<std::string>{"text"});
  // A text of digits must stay a text, not be coerced by a column affinity.
  EXPECT_EQ(raw.column("SELECT typeof(value) FROM prefs WHERE key = 'digits'"), std::vector<std::string>{"text"});
  EXPECT_EQ(raw.column("SELECT name || ':' || type || ':' || pk FROM pragma_table_info('prefs')"),
            (std::vector<std::string>{"key:TEXT:1", "value::0"}));
}

TEST_F(SqliteStoreTest, ChangesReachTheFileTogetherAtACommit) {
  auto s = open();
  RawDb raw(file());
  s->setInt("level", 4);
  s->setString("Mute", "true");
  EXPECT_TRUE(raw.column("SELECT key FROM prefs").empty()) << "nothing before the commit";
  EXPECT_TRUE(s->status().pending);
  ASSERT_TRUE(s->commit());
  EXPECT_FALSE(s->status().pending);
  EXPECT_EQ(raw.column("SELECT key || '=' || value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"Mute=true", "level=4"}));
  s->setString("level", "x");
  s->deleteKey("Mute");
  ASSERT_TRUE(s->commit());
  EXPECT_EQ(raw.column("SELECT key || '=' || value FROM prefs"), std::vector<std::string>{"level=x"});
  s->deleteAll();
  s->setInt("after", 1);
  ASSERT_TRUE(s->commit());
  EXPECT_EQ(raw.column("SELECT key FROM prefs"), std::vector<std::string>{"after"});
}

TEST_F(SqliteStoreTest, TickCommitsASecondAfterTheFirstChangeAndNotBefore) {
  auto s = open();
  RawDb raw(file());
  s->tick(10.0);
  s->setInt("coins", 1);
  s->tick(10.5);
  s->setInt("coins", 2);  // a later change does not push the commit back
  s->tick(10.9);
  EXPECT_TRUE(raw.column("SELECT value FROM prefs").empty());
  s->tick(11.0);
  EXPECT_EQ(raw.column("SELECT value FROM prefs WHERE key = 'coins'"), std::vector<std::string>{"2"});
  EXPECT_FALSE(s->status().pending);
}

TEST_F(SqliteStoreTest, QuietMomentsFoldTheJournalBackOnlyOnceItHasGrown) {
  auto s = open();
  int i = 0;
  while (s->journalFrames() < eng::SqliteStore::kCheckpointFrames) {
    s->setInt("n", ++i);
    ASSERT_TRUE(s->settle());
    ASSERT_LT(i, 10 * eng::SqliteStore::kCheckpointFrames) << "the journal does not grow";
  }
  const int grown = s->journalFrames();
  s->setInt("n", ++i);
  ASSERT_TRUE(s->commit());  // a plain commit (a frame's) never folds it back
  EXPECT_GT(s->journalFrames(), grown);
  s->setInt("n", ++i);
  ASSERT_TRUE(s->settle());
  EXPECT_LT(s->journalFrames(), grown);
  s.reset();
  const fs::path wal = dir() / "prefs.db-wal";
  EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0) << "the last close folds everything back";
  EXPECT_EQ(open()->getInt("n", 0), i);
}

TEST_F(SqliteStoreTest, RunsInWalMode) {
  auto s = open();
  EXPECT_EQ(s->journalMode(), "wal");
  s->setInt("k", 1);
  EXPECT_TRUE(fs::exists(dir() / "prefs.db-wal"));
  // The mode is a property of the file: another connection sees it too.
  RawDb raw(file());
  EXPECT_EQ(raw.column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(SqliteStoreTest, ValuesWrittenByOthersOfForeignKindsReadAsFallback) {
  {
    RawDb raw(file());
    raw.exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
        "INSERT INTO prefs VALUES('int', 7), ('text', 'seven'), ('real', 7.5), ('blob', x'07'),"
        "('null', NULL), ('huge', 4294967296), ('small', -2147483649), ('whole', 7.0), ('zero', -0.0),"
        "('hugeReal', 4294967296.0), ('infinite', 1e999);");
  }
  auto s = open();
  EXPECT_EQ(s->getInt("int", 0), 7);
  // A whole number written as a real by another program is that number.
  EXPECT_EQ(s->getInt("whole", 0), 7);
  EXPECT_EQ(s->getInt("zero", -3), 0);
  EXPECT_EQ(s->getString("text", ""), "seven");
  for (const char* k : {"real", "blob", "null", "huge", "small", "hugeReal", "infinite"}) {
    EXPECT_TRUE(s->hasKey(k)) << k;
    EXPECT_EQ(s->getInt(k, -3), -3) << k;
    EXPECT_EQ(s->getString(k, "fb"), "fb") << k;
  }
}

TEST_F(SqliteStoreTest, GarbageFileIsSetAsideWithItsJournalsAndAFreshStoreStarts) {
  const std::string garbage = "this is not a database, just some bytes \x01\x02\xff";
  writeFile(file(), garbage + std::string(3000, '\x5a'));
  writeFile(dir() / "prefs.db-wal", "stale wal");
  writeFile(dir() / "prefs.db-shm", "stale shm");

  eng::log::clearCapture();
  eng::log::startCapture();
  auto s = open();
  eng::log::stopCapture();
  ASSERT_TRUE(s);

  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0]), garbage + std::string(3000, '\x5a'));
  EXPECT_EQ(readFile(aside[0].string() + "-wal"), "stale wal");
  EXPECT_EQ(readFile(aside[0].string() + "-shm"), "stale shm");
  EXPECT_TRUE(eng::log::capturedContains(file().string() + " is damaged"));
  EXPECT_TRUE(eng::log::capturedContains(aside[0].string()));
  eng::log::clearCapture();

  s->setInt("coins", 5);
  s.reset();
  s = open();
  EXPECT_EQ(s->getInt("coins", 0), 5);
  EXPECT_EQ(asideFiles().size(), 1u);
}

TEST_F(SqliteStoreTest, DamagedPagesFailTheIntegrityCheckAndAreSetAside) {
  {
    RawDb raw(file());
    raw.exec("PRAGMA page_size=1024; CREATE TABLE prefs(key TEXT PRIMARY KEY, value);");
    raw.exec("BEGIN");
    for (int i = 0; i < 2000; ++i)
      raw.exec("INSERT INTO prefs VALUES('key" + std::to_string(i) + "', 'some longer value text')");
    raw.exec("COMMIT");
  }
  // Keep page 1 (the header and schema) intact so the file still looks like a database.
  std::string bytes = readFile(file());
  ASSERT_GT(bytes.size(), 40u * 1024);
  for (std::size_t i = 2 * 1024; i < 30 * 1024; i += 7) bytes[i] = '\xee';
  writeFile(file(), bytes);

  auto s = open();
  ASSERT_TRUE(s);
  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0]), bytes);
  EXPECT_FALSE(s->hasKey("key5"));
  s->setString("k", "fresh");
  EXPECT_EQ(s->getString("k", ""), "fresh");
}

TEST_F(SqliteStoreTest, WalOfADamagedFileIsSetAsideUntouched) {
  {
    RawDb raw(file());
    raw.keepWalOnClose();
    raw.exec("PRAGMA page_size=1024; CREATE TABLE prefs(key TEXT PRIMARY KEY, value);");
    raw.exec("BEGIN");
    for (int i = 0; i < 2000; ++i)
      raw.exec("INSERT INTO prefs VALUES('key" + std::to_string(i) + "', 'some longer value text')");
    raw.exec("COMMIT");
    // Later writes sit in the -wal only, as when the game stopped before a checkpoint.
    raw.exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;");
    raw.exec("INSERT INTO prefs VALUES('zzz', 'only in the wal')");
  }
  const std::string wal = readFile(dir() / "prefs.db-wal");
  ASSERT_GT(wal.size(), 1024u);
  // Damage pages of the main file the -wal does not cover (it holds only the last leaves).
  std::string bytes = readFile(file());
  ASSERT_GT(bytes.size(), 40u * 1024);
  for (std::size_t i = 4 * 1024; i < 30 * 1024; i += 7) bytes[i] = '\xee';
  writeFile(file(), bytes);

  auto s = open();
  ASSERT_TRUE(s);
  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0]), bytes);
  EXPECT_EQ(readFile(aside[0].string() + "-wal"), wal);
  EXPECT_FALSE(s->hasKey("zzz"));
}

// Tables a store cannot use as they are; the kinds would be lost or the writes would fail.
struct WrongShapeCase {
  const char* name;
  const char* sql;
};
const WrongShapeCase kWrongShapes[] = {
    {"otherColumnNames", "CREATE TABLE prefs(a, b)"},
    {"typedValue", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER)"},
    {"aThirdColumn", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value, extra)"},
    {"integerKey", "CREATE TABLE prefs(key INTEGER PRIMARY KEY, value)"},
    {"noPrimaryKey", "CREATE TABLE prefs(key TEXT, value)"},
    {"aView", "CREATE TABLE t(key TEXT PRIMARY KEY, value); CREATE VIEW prefs AS SELECT * FROM t"},
};

class WrongShape : public SqliteStoreTest, public ::testing::WithParamInterface<WrongShapeCase> {};

TEST_P(WrongShape, IsSetAsideAndAFreshTableUsed) {
  {
    RawDb raw(file());
    raw.exec(GetParam().sql);
  }
  auto s = open();
  ASSERT_TRUE(s);
  EXPECT_EQ(asideFiles().size(), 1u);
  s->setString("n", "12");
  s->setInt("i", 12);
  EXPECT_EQ(s->getString("n", ""), "12");
  EXPECT_EQ(s->getInt("i", 0), 12);
}

INSTANTIATE_TEST_SUITE_P(Tables, WrongShape, ::testing::ValuesIn(kWrongShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, TwoDamagesInARowKeepBothCopies) {
  writeFile(file(), std::string(2048, 'A'));
  open();
  // Close the fresh store, then damage it again within the same second.
  writeFile(file(), std::string(2048, 'B'));
  fs::remove(dir() / "prefs.db-wal");
  fs::remove(dir() / "prefs.db-shm");
  auto s = open();
  ASSERT_TRUE(s);
  auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents{readFile(aside[0]), readFile(aside[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{std::string(2048, 'A'), std::string(2048, 'B')}));
}

TEST_F(SqliteStoreTest, ASideFileThatIsAFolderStopsTheOpenAndLeavesTheSaveWhereItIs) {
  for (const char* side : {"prefs.db-wal", "prefs.db-shm"}) {
    SCOPED_TRACE(side);
    auto s = open();
    ASSERT_TRUE(s);
    s->setInt("CURRENT_LEVEL", 12);
    s.reset();
    fs::remove(dir() / side);  // what a closed store leaves there holds nothing it needs
    fs::create_directory(dir() / side);

    std::string error;
    EXPECT_FALSE(eng::SqliteStore::open(file(), &error));
    EXPECT_NE(error.find((dir() / side).string() + " is not a file"), std::string::npos) << error;
    EXPECT_TRUE(asideFiles().empty()) << "an intact save is not set aside for its side file";

    fs::remove(dir() / side);
    s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getInt("CURRENT_LEVEL", 0), 12);
  }
}

TEST_F(SqliteStoreTest, UnusableFolderIsReportedAndNothingIsMoved) {
  writeFile(dir() / "file", "a plain file");
  const fs::path under = dir() / "file" / "prefs.db";
  // The reason goes to the caller who asks for it (and reports it), else to the log: once.
  std::string error;
  eng::log::clearCapture();
  eng::log::startCapture();
  auto s = eng::SqliteStore::open(under, &error);
  EXPECT_FALSE(s);
  EXPECT_NE(error.find(under.string()), std::string::npos) << error;
  EXPECT_FALSE(eng::log::capturedContains(under.string()));
  EXPECT_FALSE(eng::SqliteStore::open(under, nullptr));
  EXPECT_TRUE(eng::log::capturedContains(under.string()));
  eng::log::stopCapture();
  EXPECT_EQ(readFile(dir() / "file"), "a plain file");
  eng::log::clearCapture();
}

}  // namespace
