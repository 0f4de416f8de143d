// Saves that cannot be made lasting, on real files: a lock another connection holds, a file
// size limit, a damaged index at open, damage found by a write. Nothing saved before is lost,
// changes stay pending and are tried again, and the player is told once.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#include "engine/core/log.h"
#include "engine/storage/sqlite_store.h"
#include "tests/engine/storage/storage_fixture.h"
#include "tests/support/sqlite_damage.h"

namespace {
namespace fs = std::filesystem;
using rf::test::DamageIndexEntry;
using storage_test::RawDb;

using SaveFailure = storage_test::StoreFolder;

TEST_F(SaveFailure, ALockHeldByAnotherConnectionKeepsChangesPendingUntilItGoes) {
  auto s = open();
  s->setInt("STR_COINS", 10);
  ASSERT_TRUE(s->commit());
  RawDb other(file());
  other.exec("BEGIN IMMEDIATE; INSERT INTO prefs VALUES('theirs', 1);");

  double t = 100;
  s->tick(t);
  s->setInt("STR_COINS", 11);
  s->setInt("CURRENT_LEVEL", 3);
  EXPECT_FALSE(s->commit()) << "a commit never waits inside a frame";
  EXPECT_EQ(s->status().problem, eng::SaveProblem::Busy);
  EXPECT_TRUE(s->status().pending);
  // Ticks retry once a second; a short lock is nothing to tell the player about.
  for (; t < 100 + eng::WriteBehindStore::kBusyPatience - 1; t += 0.25) s->tick(t);
  EXPECT_TRUE(notices.empty());
  for (; t < 100 + eng::WriteBehindStore::kBusyPatience + 1.5; t += 0.25) s->tick(t);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("locked"), std::string::npos) << notices[0];
  EXPECT_EQ(s->getInt("STR_COINS", 0), 11) << "the game reads its own changes meanwhile";

  other.exec("COMMIT");
  s->tick(t += 1.0);
  EXPECT_EQ(s->status().problem, eng::SaveProblem::None);
  EXPECT_FALSE(s->status().pending);
  EXPECT_EQ(other.column("SELECT key || '=' || value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"CURRENT_LEVEL=3", "STR_COINS=11", "theirs=1"}));
  EXPECT_EQ(notices.size(), 1u);
}

TEST_F(SaveFailure, TheLastCommitWaitsOutAShortLock) {
  auto s = open();
  RawDb other(file());
  other.exec("BEGIN IMMEDIATE; INSERT INTO prefs VALUES('theirs', 1);");
  s->setInt("CURRENT_LEVEL", 8);
  ASSERT_FALSE(s->commit());
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.exec("COMMIT");
  });
  const bool saved = s->finish();
  release.join();
  EXPECT_TRUE(saved);
  EXPECT_EQ(other.column("SELECT value FROM prefs WHERE key = 'CURRENT_LEVEL'"), std::vector<std::string>{"8"});
}

// In a child process: the file size limit is the whole process's. A write past it fails with
// EFBIG (SIGXFSZ ignored, as the game does), the change stays pending, and once the limit is
// lifted the next commit carries it.
TEST_F(SaveFailure, AFileSizeLimitFailsTheCommitAndKeepsItPending) {
  const fs::path f = file();
  auto child = [&] {
    std::signal(SIGXFSZ, SIG_IGN);
    auto fail = [](const char* what) {
      std::fprintf(stderr, "FAILED: %s\n", what);
      std::_Exit(1);
    };
    std::string error;
    auto s = eng::SqliteStore::open(f, &error);
    if (!s) fail("open");
    int told = 0;
    s->setNotice([&](const std::string& m) {
      ++told;
      std::fprintf(stderr, "told: %s\n", m.c_str());
    });
    s->setInt("STR_COINS", 40);
    if (!s->commit()) fail("first commit");
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    const rlimit tight{64 * 1024, lim.rlim_max};
    if (setrlimit(RLIMIT_FSIZE, &tight) != 0) fail("setrlimit");
    s->setInt("STR_COINS", 41);
    s->setString("big", std::string(256 * 1024, 'x'));
    if (s->commit()) fail("a commit past the limit succeeded");
    if (s->status().problem != eng::SaveProblem::SizeLimit) fail("not reported as the size limit");
    if (!s->status().pending) fail("the changes were dropped");
    if (s->commit()) fail("the retry succeeded");
    if (told != 1) fail("not told exactly once");
    if (setrlimit(RLIMIT_FSIZE, &lim) != 0) fail("lifting the limit");
    if (!s->commit()) fail("the commit after the limit went");
    std::fprintf(stderr, "all checks passed\n");
    std::_Exit(0);
  };
  EXPECT_EXIT(child(), ::testing::ExitedWithCode(0),
              "told: Progress cannot be saved: .*size limit(.|\n)*all checks passed");
  RawDb raw(f);
  EXPECT_EQ(raw.column("SELECT value FROM prefs WHERE key = 'STR_COINS'"), std::vector<std::string>{"41"});
  EXPECT_EQ(raw.column("SELECT length(value) FROM prefs WHERE key = 'big'"), std::vector<std::string>{"262144"});
  EXPECT_EQ(raw.column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

TEST_F(SaveFailure, ADamagedIndexIsFoundAtOpenAndEveryValueKept) {
  {
    RawDb raw(file());
    raw.exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
        "INSERT INTO prefs VALUES('CURRENT_LEVEL', 12), ('STR_COINS', 345), ('STR_SCORE', 67), ('Mute', 'true');");
  }
  DamageIndexEntry(file(), "STR_COINS", "STR_COINR");
  {
    RawDb raw(file());
    ASSERT_EQ(raw.column("PRAGMA quick_check"), std::vector<std::string>{"ok"}) << "damage the quick check misses";
    ASSERT_NE(raw.column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  }
  eng::log::clearCapture();
  eng::log::startCapture();
  auto s = open();
  eng::log::stopCapture();
  ASSERT_TRUE(s);
  EXPECT_EQ(asideFiles().size(), 1u);
  EXPECT_TRUE(eng::log::capturedContains("is damaged (integrity check failed"));
  EXPECT_EQ(s->getInt("STR_COINS", 0), 345);
  EXPECT_EQ(s->getInt("CURRENT_LEVEL", 0), 12);
  EXPECT_EQ(s->getString("Mute", ""), "true");
  s->setInt("STR_COINS", 346);
  ASSERT_TRUE(s->commit());
  s.reset();
  RawDb raw(file());
  EXPECT_EQ(raw.column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  EXPECT_EQ(raw.column("SELECT key || '=' || value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"CURRENT_LEVEL=12", "Mute=true", "STR_COINS=346", "STR_SCORE=67"}));
  eng::log::clearCapture();
}

// A file the game wrote (so in WAL mode) whose index went bad while the game was not running,
// with a later change still in its -wal: its full check waits until after the first frame.
// Whatever comes first then (the check after the first frame, a commit, or the end of the
// run) must leave the damaged file and its -wal as they were until the check has spoken.
struct DeferredCheckCase {
  const char* name;
  std::function<void(eng::SqliteStore&)> first;
  bool setAside;  // the check ran, so the file went aside and a fresh one holds every value
  int coins;      // STR_COINS in the fresh file
};

class DeferredCheck : public SaveFailure, public ::testing::WithParamInterface<DeferredCheckCase> {};

TEST_P(DeferredCheck, NothingIsWrittenIntoTheFileBeforeItsCheck) {
  {
    auto s = open();
    s->setInt("CURRENT_LEVEL", 12);
    s->setInt("STR_COINS", 345);
    s->setString("Mute", "true");
    ASSERT_TRUE(s->finish());
  }
  DamageIndexEntry(file(), "STR_COINS", "STR_COINR");
  {
    RawDb raw(file());
    raw.keepWalOnClose();
    raw.exec("PRAGMA wal_autocheckpoint=0; INSERT INTO prefs VALUES('zzz', 'only in the wal')");
  }
  const std::string damaged = readFile(file()), wal = readFile(dir() / "prefs.db-wal");
  ASSERT_FALSE(wal.empty());

  eng::log::clearCapture();
  eng::log::startCapture();
  auto s = open();
  ASSERT_TRUE(s);
  EXPECT_TRUE(asideFiles().empty()) << "the check waits";
  // Read past the index, every value is there meanwhile.
  EXPECT_EQ(s->getInt("STR_COINS", 0), 345);
  EXPECT_EQ(s->getString("zzz", ""), "only in the wal");
  GetParam().first(*s);
  s.reset();
  eng::log::stopCapture();

  const auto aside = asideFiles();
  if (!GetParam().setAside) {
    EXPECT_TRUE(aside.empty());
    EXPECT_TRUE(readFile(file()) == damaged) << "the file was written before its check";
    EXPECT_TRUE(readFile(dir() / "prefs.db-wal") == wal) << "the journal was folded into an unchecked file";
    eng::log::clearCapture();
    return;
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(eng::log::capturedContains("is damaged (integrity check failed"));
  EXPECT_TRUE(readFile(aside[0]) == damaged) << "the damaged file was written before its check";
  EXPECT_TRUE(readFile(aside[0].string() + "-wal") == wal);
  RawDb raw(file());
  EXPECT_EQ(raw.column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  EXPECT_EQ(raw.column("SELECT key || '=' || value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"CURRENT_LEVEL=12", "Mute=true", "STR_COINS=" + std::to_string(GetParam().coins),
                                      "zzz=only in the wal"}));
  EXPECT_TRUE(notices.empty()) << "nothing was lost, so nothing to tell";
  eng::log::clearCapture();
}

const DeferredCheckCase kDeferredChecks[] = {
    {"TheCheckAfterTheFirstFrame", [](eng::SqliteStore& s) { s.verify(); }, true, 345},
    {"ACommit",
     [](eng::SqliteStore& s) {
       s.setInt("STR_COINS", 346);
       EXPECT_TRUE(s.commit());
     },
     true, 346},
    {"TheEndOfTheRun", [](eng::SqliteStore& s) { EXPECT_TRUE(s.finish()); }, false, 345},
};

INSTANTIATE_TEST_SUITE_P(First, DeferredCheck, ::testing::ValuesIn(kDeferredChecks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFailure, DamageFoundByAWriteIsSetAsideAndTheFileRebuiltFromMemory) {
  auto s = open();
  s->setInt("CURRENT_LEVEL", 5);
  s->setInt("STR_COINS", 90);
  ASSERT_TRUE(s->finish());  // everything in the main file, the journal empty
  {
    // Another writer changes the journal, so the store reads the file afresh at its next
    // commit; then the table's page goes bad under it.
    RawDb other(file());
    other.exec("CREATE TABLE other(x)");
  }
  std::string bytes = readFile(file());
  bytes[4096] = '\x00';  // page 2, the prefs table: no valid page type
  writeFile(file(), bytes);

  s->setInt("STR_COINS", 91);
  eng::log::clearCapture();
  eng::log::startCapture();
  EXPECT_TRUE(s->commit());
  eng::log::stopCapture();
  EXPECT_TRUE(eng::log::capturedContains("rebuilt from the values in memory")) << "the damage was not met";
  EXPECT_EQ(asideFiles().size(), 1u);
  EXPECT_TRUE(notices.empty()) << "nothing was lost, so nothing to tell";
  s.reset();
  RawDb raw(file());
  EXPECT_EQ(raw.column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  EXPECT_EQ(raw.column("SELECT key || '=' || value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"CURRENT_LEVEL=5", "STR_COINS=91"}));
  eng::log::clearCapture();
}

}  // namespace
