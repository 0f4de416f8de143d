// Long headless runs of the real executable: thirty levels with the cage and reward levels,
// the analytics trail, the daily sign-in on a prepared save.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <sstream>

#include "tests/e2e/prefs_reader.h"
#include "tests/support/process.h"

namespace {
using rf::test::ReadFile;
using rf::test::ReadPrefs;
using rf::test::RunProcess;

// Runs the game executable as a child process on a fresh temporary folder per test, then judges it
// by its exit code, its output and the files it leaves there. Runs within one test share that
// folder, so a later one starts from the save and logs of the earlier. ReadPrefs is called after
// Play returns, once the process has ended.
class Progress : public ::testing::Test {
 protected:
  void SetUp() override { data = rf::test::MakeTempFolder("rf-e2e"); }
  void TearDown() override { std::filesystem::remove_all(data); }
  rf::test::ProcessResult Play(std::vector<std::string> args) {
    std::vector<std::string> argv{RF_TEST_EXE, "--headless", "--autoplay", "--data-dir", data.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv);
  }
  std::filesystem::path data;
};

TEST_F(Progress, ThirtyLevelsFreeSkinsThroughTheCageAndPlayTheirRewardLevels) {
  auto r = Play({"--levels", "30", "--seed", "1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto prefs = ReadPrefs(data / "prefs.db");
  // A key missing from the map reads as a default value with integer 0, so expecting 30 also
  // proves that the row exists and was stored as an integer.
  EXPECT_EQ(prefs["CURRENT_LEVEL"].integer, 30);
  EXPECT_EQ(prefs["RateTips"].integer, 1);
  // Skin 1 was caged first: three levels through the lock button open it.
  EXPECT_EQ(prefs["STR_LOCKED1"].text, "false");
  EXPECT_EQ(prefs["STR_LOCKED_NUM1"].integer, 0);
  for (auto& [key, v] : prefs) {
    // A prefix test: STR_LOCKED_NUM1 matches, STR_LOCKED1 does not.
    if (key.rfind("STR_LOCKED_NUM", 0) == 0) {
      EXPECT_GE(v.integer, 0) << key;
    }
  }
  EXPECT_NE(r.out.find("\"reward\":true"), std::string::npos);
}

TEST_F(Progress, AnalyticsFollowTheLevelsAndTheFunnelOnlyOnTheFirstLaunch) {
  ASSERT_EQ(Play({"--levels", "5", "--seed", "2"}).exitCode, 0);
  const std::string log = ReadFile(data / "ringfall.log");
  for (const char* line : {"EventRecord:  levelstart     1", "EventRecord:  levelfinish     1",
                           "EventRecord:  EnterGameCheck     Luanch", "GiveBonus"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  const std::string events = ReadFile(data / "events.jsonl");
  EXPECT_NE(events.find("level_started"), std::string::npos);
  EXPECT_NE(events.find("level_finished"), std::string::npos);
  ASSERT_EQ(Play({"--frames", "60", "--seed", "2"}).exitCode, 0);
  // The log is appended to across launches, so cutting off the first run's length leaves what the
  // second run wrote.
  const std::string second = ReadFile(data / "ringfall.log").substr(log.size());
  EXPECT_NE(second.find("Event Error,Not First Enter!"), std::string::npos);
}

TEST_F(Progress, ADueSignInIsTakenOnceWithItsFiftyCoins) {
  // A save whose last sign-in was three days ago.
  const std::time_t then = std::time(nullptr) - 3 * 24 * 3600;
  std::tm t{};
  localtime_r(&then, &t);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((data / "prefs.db").string().c_str(), &db), SQLITE_OK);
  std::ostringstream sql;
  // The value column has no declared type, so SQLite keeps these numbers as integers. tm counts
  // years from 1900 and months from 0: March 2024 is 124 and 2, stored as 2024 and 3.
  sql << "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
      << "INSERT INTO prefs VALUES('SIGNNUM',0),('Year_STR'," << t.tm_year + 1900 << "),('Month_STR'," << t.tm_mon + 1
      << "),('Day_STR'," << t.tm_mday << "),('Hour_STR'," << t.tm_hour << "),('Minute_STR'," << t.tm_min
      << "),('Second_STR'," << t.tm_sec << "),('STR_COINS',0);";
  ASSERT_EQ(sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  // Closed before the game starts, so the test holds no connection to the save while the game uses
  // it.
  sqlite3_close(db);

  auto r = Play({"--levels", "2", "--seed", "4"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto prefs = ReadPrefs(data / "prefs.db");
  EXPECT_EQ(prefs["SIGNNUM"].integer, 1);
  const std::time_t now = std::time(nullptr);
  std::tm n{};
  localtime_r(&now, &n);
  EXPECT_EQ(prefs["Year_STR"].integer, n.tm_year + 1900);
  EXPECT_EQ(prefs["Month_STR"].integer, n.tm_mon + 1);
  EXPECT_EQ(prefs["Day_STR"].integer, n.tm_mday);
  // The save began with 0 coins; a lower bound leaves room for coins won in the two levels.
  EXPECT_GE(prefs["STR_COINS"].integer, 50);
}

}  // namespace
