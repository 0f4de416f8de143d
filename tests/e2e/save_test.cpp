// Saving as the real executable does it: killed at any moment it loses nothing it announced, a
// second game on the same folder refuses to start, damage the check after the first frame finds
// loses nothing, and a run that cannot save says so and exits 4 without touching what was saved
// before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "tests/e2e/prefs_reader.h"
#include "tests/support/process.h"
#include "tests/support/sqlite_damage.h"

namespace {
namespace fs = std::filesystem;
using rf::test::ReadFile;
using rf::test::ReadPrefs;
using rf::test::RunningProcess;
using rf::test::RunProcess;

class Saving : public ::testing::Test {
 protected:
  void SetUp() override { data = rf::test::MakeTempFolder("rf-e2e-save"); }
  void TearDown() override { fs::remove_all(data); }
  std::vector<std::string> Argv(std::vector<std::string> args) const {
    std::vector<std::string> argv{RF_TEST_EXE, "--headless", "--autoplay", "--data-dir", data.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
  }
  fs::path data;
};

// The highest normal level a headless run announced as won (its "level" is 1-based, the
// stored CURRENT_LEVEL after the win).
int LastWonLevel(const std::string& out) {
  int last = 0;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    // A line cut by the kill does not parse and announced nothing; nor does one that says it is not saved.
    if (j.is_object() && j.contains("reward") && !j["reward"].get<bool>() && j.value("saved", true))
      last = std::max(last, j["level"].get<int>());
  }
  return last;
}

struct Stored {
  std::string integrity;
  long long level = 0, best = 0;
  // Padlocks the goal ring has taken off the caged skins (3 a skin, none stored for one never
  // caged): while a skin is left caged, every normal level ends at its button, one padlock each.
  long long padlocksTaken = 0;
  bool skinLeftCaged = false;
};

constexpr int kSkins = 20;

// Read as the game's next start would find it: a kill can leave a hot rollback journal or a WAL
// that needs recovery, which only a writer may replay. The copy is replayed; the folder under
// test stays as the kill left it.
Stored ReadStored(const fs::path& db) {
  Stored s;
  const fs::path scratch = rf::test::MakeTempFolder("rf-e2e-save-read");
  const fs::path copy = scratch / db.filename();
  for (const char* side : {"", "-journal", "-wal"}) {
    const fs::path from = db.string() + side;
    if (fs::exists(from)) fs::copy_file(from, copy.string() + side);
  }
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(copy.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    auto one = [&](const char* sql) -> std::string {
      sqlite3_stmt* st = nullptr;
      std::string v;
      if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) return std::string("error: ") + sqlite3_errmsg(h);
      if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      sqlite3_finalize(st);
      return v;
    };
    s.integrity = one("PRAGMA integrity_check");
    s.level = std::atoll(one("SELECT value FROM prefs WHERE key = 'CURRENT_LEVEL'").c_str());
    s.best = std::atoll(one("SELECT value FROM prefs WHERE key = 'STR_SCORE'").c_str());
    for (int id = 1; id < kSkins; ++id) {
      const std::string left =
          one(("SELECT value FROM prefs WHERE key = 'STR_LOCKED_NUM" + std::to_string(id) + "'").c_str());
      const std::string locked =
          one(("SELECT value FROM prefs WHERE key = 'STR_LOCKED" + std::to_string(id) + "'").c_str());
      s.padlocksTaken += 3 - (left.empty() ? 3 : std::atoll(left.c_str()));
      s.skinLeftCaged = s.skinLeftCaged || locked != "false";
    }
  } else {
    s.integrity = std::string("cannot open: ") + sqlite3_errmsg(h);
  }
  sqlite3_close(h);
  fs::remove_all(scratch);
  return s;
}

TEST_F(Saving, KilledAtRandomMomentsItLosesNothingItAnnouncedAndNeverGoesBack) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("kill moments drawn with seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  // Kill moments follow the game's own pace, whatever the machine: after 0 to 2 announced
  // levels, then up to half a second more, so kills land in start-up, play, commits and level
  // ends alike.
  std::uniform_int_distribution<int> levelsFirst(0, 2), extraMs(0, 500);
  constexpr int kKills = 24;
  Stored before;
  int announced = 0;
  for (int k = 0; k < kKills; ++k) {
    RunningProcess game(Argv({"--levels", "100000", "--seed", std::to_string(k + 1)}));
    ASSERT_GT(game.pid(), 0);
    const auto lines = [&] { return std::count(game.out().begin(), game.out().end(), '\n'); };
    const int wait = levelsFirst(rng);
    for (int i = 0; i < 600 && lines() < wait; ++i) game.readFor(50);
    game.readFor(extraMs(rng));
    game.killAndWait(SIGKILL);
    const int won = LastWonLevel(game.out());
    announced += won > 0;
    if (!fs::exists(data / "prefs.db")) {
      EXPECT_EQ(won, 0) << "kill " << k;
      continue;
    }
    const Stored now = ReadStored(data / "prefs.db");
    EXPECT_EQ(now.integrity, "ok") << "kill " << k;
    EXPECT_GE(now.level, won) << "kill " << k << ": a win printed before the kill is missing";
    EXPECT_GE(now.level, before.level) << "kill " << k << ": the level went back";
    EXPECT_GE(now.best, before.best) << "kill " << k << ": the best score went back";
    if (now.skinLeftCaged) {
      EXPECT_EQ(now.padlocksTaken, now.level) << "kill " << k << ": a padlock kept without its level's win, or back";
    }
    before = now;
  }
  EXPECT_GT(announced, kKills / 4) << "too few runs lived to win a level for the check to mean much";
  EXPECT_GT(before.level, 0);
}

// Stopped at any frame, as a player leaving the game at any moment (the frame cap ends the run
// as quitting does), the save holds what the run reported: each announced win, a padlock for
// each won level and not one more, and the coins of the summary, those still flying included;
// the analytics heard of each kept win.
TEST_F(Saving, AGameLeftAtAnyFrameKeepsWhatItReportedAndAPadlockPerWonLevel) {
  // Through the first two levels of the seed, the goal ring's wait after its button included:
  // steps well under the three seconds of that wait.
  for (int frames = 60; frames <= 1500; frames += 60) {
    SCOPED_TRACE("stopped after " + std::to_string(frames) + " frames");
    fs::remove_all(data);
    fs::create_directories(data);
    const auto r = RunProcess(Argv({"--frames", std::to_string(frames), "--seed", "1"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto summary = nlohmann::json::parse(r.out.substr(r.out.rfind('{')), nullptr, false);
    ASSERT_TRUE(summary.is_object() && summary.contains("coins")) << r.out;
    const Stored saved = ReadStored(data / "prefs.db");
    EXPECT_EQ(saved.level, LastWonLevel(r.out));
    EXPECT_EQ(saved.level, summary["levels_won"].get<int>());
    ASSERT_TRUE(saved.skinLeftCaged);
    EXPECT_EQ(saved.padlocksTaken, saved.level) << "a padlock kept without its level's win";
    const auto prefs = ReadPrefs(data / "prefs.db");
    const auto coins = prefs.find("STR_COINS");
    EXPECT_EQ(coins == prefs.end() ? 0 : coins->second.integer, summary["coins"].get<long long>()) << r.out;
    const std::string events = ReadFile(data / "events.jsonl");
    long long finished = 0;
    for (std::size_t at = 0; (at = events.find("\"op\":\"level_finished\"", at)) != std::string::npos; ++at) ++finished;
    EXPECT_EQ(finished, saved.level) << "the analytics told of each win kept, and of no other";
  }
}

TEST_F(Saving, ASecondGameOnTheSameFolderRefusesToStart) {
  RunningProcess first(Argv({"--frames", "100000000", "--seed", "3"}));
  ASSERT_GT(first.pid(), 0);
  // The first game holds the folder once its log names it.
  for (int i = 0; i < 100 && ReadFile(data / "ringfall.log").find("starting") == std::string::npos; ++i)
    first.readFor(50);
  const std::string logBefore = ReadFile(data / "ringfall.log");
  const auto second = RunProcess(Argv({"--frames", "60"}));
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_NE(second.err.find("another ringfall (process " + std::to_string(first.pid()) + ") is using the data folder"),
            std::string::npos)
      << second.err;
  EXPECT_EQ(ReadFile(data / "ringfall.log").substr(0, logBefore.size()), logBefore);
  EXPECT_EQ(ReadFile(data / "ringfall.log").find("starting", logBefore.size()), std::string::npos)
      << "the second game wrote to the first one's log";
  first.killAndWait(SIGKILL);
  EXPECT_EQ(RunProcess(Argv({"--frames", "60"})).exitCode, 0) << "the lock went with the first game";
}

TEST_F(Saving, DamageThatWaitedForTheFirstFrameIsFoundRightAfterItAndNothingIsLost) {
  ASSERT_EQ(RunProcess(Argv({"--levels", "2", "--seed", "5"})).exitCode, 0);
  const auto saved = ReadPrefs(data / "prefs.db");
  ASSERT_EQ(saved.at("CURRENT_LEVEL").integer, 2);
  rf::test::DamageIndexEntry(data / "prefs.db", "CURRENT_LEVEL", "CURRENT_LEVEK");
  const std::size_t logBefore = ReadFile(data / "ringfall.log").size();

  const auto r = RunProcess(Argv({"--frames", "2"}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Found between the first frame and the end of the run, not at the exit's commit.
  const std::string log = ReadFile(data / "ringfall.log").substr(logBefore);
  const auto shown = log.find("start-up: first frame after"), found = log.find("is damaged (integrity check failed"),
             stopping = log.find("ringfall stopping");
  ASSERT_NE(found, std::string::npos) << log;
  EXPECT_LT(shown, found) << log;
  EXPECT_LT(found, stopping) << log;

  bool aside = false;
  for (const auto& e : fs::directory_iterator(data))
    aside |= e.path().filename().string().rfind("prefs.db.damaged-", 0) == 0;
  EXPECT_TRUE(aside);
  EXPECT_EQ(ReadStored(data / "prefs.db").integrity, "ok");
  const auto after = ReadPrefs(data / "prefs.db");
  EXPECT_EQ(after.at("CURRENT_LEVEL").integer, 2);
  EXPECT_EQ(after.at("STR_COINS").integer, saved.at("STR_COINS").integer);
  EXPECT_EQ(after.at("STR_OPEN_APPLICATION").integer, saved.at("STR_OPEN_APPLICATION").integer + 1);
}

TEST_F(Saving, ARunThatCannotSaveSaysSoExitsFourAndKeepsWhatWasSaved) {
  ASSERT_EQ(RunProcess(Argv({"--levels", "2", "--seed", "5"})).exitCode, 0);
  const auto saved = ReadPrefs(data / "prefs.db");
  ASSERT_EQ(saved.at("CURRENT_LEVEL").integer, 2);

  // Another program takes the write lock and keeps it for the whole run.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((data / "prefs.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('other', 1);", nullptr, nullptr, nullptr),
            SQLITE_OK);
  const auto r = RunProcess(Argv({"--levels", "2", "--seed", "6"}));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_EQ(r.exitCode, 4) << r.err;
  EXPECT_NE(r.err.find("progress of this run is NOT saved"), std::string::npos) << r.err;
  // Each win says it is not kept: a kill now would lose it.
  std::istringstream lines(r.out);
  int wins = 0;
  for (std::string line; std::getline(lines, line);) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.contains("reward")) continue;  // the summary
    ++wins;
    EXPECT_EQ(j.value("saved", true), false) << line;
  }
  EXPECT_GE(wins, 2) << r.out;
  EXPECT_EQ(LastWonLevel(r.out), 0);
  const std::string told = "ringfall: Progress cannot be saved: another program keeps the save file locked.";
  const auto first = r.err.find(told);
  EXPECT_NE(first, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(told, first + 1), std::string::npos) << "told more than once:\n" << r.err;
  const auto after = ReadPrefs(data / "prefs.db");
  EXPECT_EQ(after.at("CURRENT_LEVEL").integer, 2);
  EXPECT_EQ(after.at("STR_COINS").integer, saved.at("STR_COINS").integer);
}

TEST_F(Saving, NoRoomForTheJournalsIndexAtStartStillPlaysAndSaves) {
  ASSERT_EQ(RunProcess(Argv({"--levels", "2", "--seed", "5"})).exitCode, 0);
  const auto saved = ReadPrefs(data / "prefs.db");
  ASSERT_EQ(saved.at("CURRENT_LEVEL").integer, 2);
  fs::remove(data / "prefs.db-shm");  // what a closed store leaves there holds nothing it needs

  // Room for the save file and a few pages of journal, not for the journal's 32 KiB index: as a
  // full disk, the limit on a file's size stops the index being made.
  std::vector<std::string> argv = Argv({"--levels", "2", "--seed", "6"});
  argv.insert(argv.begin(), {"/usr/bin/prlimit", "--fsize=20000"});
  const auto r = RunProcess(argv);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(LastWonLevel(r.out), 4) << r.out;
  const auto after = ReadPrefs(data / "prefs.db");
  EXPECT_EQ(after.at("CURRENT_LEVEL").integer, 4);
  EXPECT_GT(after.at("STR_COINS").integer, saved.at("STR_COINS").integer);
  for (const auto& e : fs::directory_iterator(data))
    EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
  // Once there is room the next start runs as ever.
  ASSERT_EQ(RunProcess(Argv({"--levels", "1", "--seed", "7"})).exitCode, 0);
  EXPECT_EQ(ReadPrefs(data / "prefs.db").at("CURRENT_LEVEL").integer, 5);
}

// On a disk with no room left (a small memory file system of its own, in a mount namespace):
// the game starts on the save it finds, says once that it cannot save, says so of each win,
// exits 4, and the save is as it was for the next start once there is room.
TEST_F(Saving, AFullDiskAtLaunchPlaysOnTheSaveAndSaysWhatIsNotKept) {
  const char* script = R"(mount -t tmpfs -o size=256k tmpfs "$2" || exit 97
"$1" --headless --autoplay --levels 2 --seed 5 --data-dir "$2/d" > /dev/null || exit 98
head -c 1000000 /dev/zero > "$2/fill" 2> /dev/null
echo full; "$1" --headless --autoplay --levels 2 --seed 6 --data-dir "$2/d"; echo "status $?"
rm "$2/fill"
echo room; "$1" --headless --autoplay --levels 1 --seed 7 --data-dir "$2/d"; echo "status $?")";
  const auto r = RunProcess(
      {"/usr/bin/unshare", "--mount", "--map-root-user", "/bin/sh", "-c", script, "sh", RF_TEST_EXE, data.string()});
  if (r.exitCode == 97 || r.exitCode == -1 || r.err.find("unshare: ") != std::string::npos)
    GTEST_SKIP() << "no mount namespace here: " << r.err;
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const auto full = r.out.find("full\n"), room = r.out.find("room\n");
  ASSERT_TRUE(full != std::string::npos && room != std::string::npos) << r.out;
  const std::string onFull = r.out.substr(full, room - full), withRoom = r.out.substr(room);
  EXPECT_NE(onFull.find("status 4"), std::string::npos) << onFull << r.err;
  EXPECT_NE(r.err.find("ringfall: Progress cannot be saved: the disk is full."), std::string::npos) << r.err;
  const auto wins = [](const std::string& text) {
    std::vector<nlohmann::json> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.contains("reward")) found.push_back(std::move(j));
    }
    return found;
  };
  const auto unsaved = wins(onFull);
  EXPECT_GE(unsaved.size(), 2u) << onFull;
  for (const auto& w : unsaved) EXPECT_EQ(w.value("saved", true), false) << w.dump();
  // Nothing of the save was lost, and the run that could not save added nothing to it.
  EXPECT_NE(withRoom.find("status 0"), std::string::npos) << withRoom << r.err;
  const auto next = wins(withRoom);
  ASSERT_FALSE(next.empty()) << withRoom;
  EXPECT_EQ(next[0]["level"], 3) << withRoom;
  EXPECT_TRUE(next[0].value("saved", true)) << withRoom;
}

}  // namespace
