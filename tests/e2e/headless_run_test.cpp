// The real executable, headless, on a fresh data folder: the summary, the player's files, the
// launch counter, reproducible runs and the autoplay bot winning levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/e2e/prefs_reader.h"
#include "tests/support/process.h"

namespace {
using rf::test::ReadPrefs;
using rf::test::RunProcess;

// What a finished process left: its status, its standard output as one JSON value per line, and
// its standard error as text. The last line is the summary; in bot runs the lines before it
// describe one level each.
struct Run {
  int exitCode;
  std::vector<nlohmann::json> lines;
  std::string err;
};

Run Headless(const std::filesystem::path& data, std::vector<std::string> args) {
  std::vector<std::string> argv{RF_TEST_EXE, "--headless", "--data-dir", data.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  auto r = RunProcess(argv);
  Run out{r.exitCode, {}, r.err};
  std::istringstream in(r.out);
  // Parsing runs with exceptions off, so a line that is not JSON becomes a discarded value. It
  // stays in the list and fails the checks of the test that reads it, instead of ending the test
  // here.
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.lines.push_back(nlohmann::json::parse(line, nullptr, false));
  return out;
}

class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override { data = rf::test::MakeTempFolder("rf-e2e"); }
  void TearDown() override { std::filesystem::remove_all(data); }
  std::filesystem::path data;
};

TEST_F(HeadlessRun, SummaryHasExactlyTheKeysOfTheContract) {
  auto r = Headless(data, {"--frames", "120", "--seed", "3"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_FALSE(r.lines.empty());
  const auto& s = r.lines.back();
  std::vector<std::string> keys;
  for (auto it = s.begin(); it != s.end(); ++it) keys.push_back(it.key());
  // Sorted so that the comparison does not depend on the order in which the JSON library hands out
  // the keys.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"best_score", "coins", "deaths", "frames", "levels_won", "replays",
                                            "revives", "reward_levels", "score", "sim_seconds", "wall_ms"}));
  EXPECT_EQ(s["frames"], 120);
  // Without --frame-rate a frame lasts 1/60 s, so 120 frames make 2.0 simulated seconds.
  EXPECT_NEAR(s["sim_seconds"].get<double>(), 2.0, 1e-3);
}

TEST_F(HeadlessRun, FreshFolderCountsLaunchesAndStoresOnlyWhatIsWritten) {
  ASSERT_EQ(Headless(data, {"--frames", "30"}).exitCode, 0);
  auto prefs = ReadPrefs(data / "prefs.db");
  // The key is asserted before it is read with [], which would quietly add an empty entry for a
  // missing one.
  ASSERT_TRUE(prefs.count("STR_OPEN_APPLICATION"));
  EXPECT_TRUE(prefs["STR_OPEN_APPLICATION"].isInteger);
  // The stored number is one more than the launches so far: 2 after the first run, and 3 after the
  // second one below.
  EXPECT_EQ(prefs["STR_OPEN_APPLICATION"].integer, 2);
  ASSERT_TRUE(prefs.count("STR_LOCKED0"));
  EXPECT_FALSE(prefs["STR_LOCKED0"].isInteger);
  EXPECT_EQ(prefs["STR_LOCKED0"].text, "false");
  // Settings that a short run has no cause to write must stay absent from the store, not appear
  // there with a default.
  for (const char* never : {"STR_PLAY_GAME_NUM", "STR_SHOW_RATE", "REMOVE_ADS", "STR_LOCKED1", "CURRENT_CAR"})
    EXPECT_FALSE(prefs.count(never)) << never;
  ASSERT_EQ(Headless(data, {"--frames", "30"}).exitCode, 0);
  EXPECT_EQ(ReadPrefs(data / "prefs.db")["STR_OPEN_APPLICATION"].integer, 3);
  EXPECT_TRUE(std::filesystem::exists(data / "ringfall.log"));
}

// Each run has its own folder, so the second cannot start from the progress the first one saved.
// 2400 frames are 40 simulated seconds, enough for the bot's play to show a difference.
TEST_F(HeadlessRun, SameSeedSameRun) {
  const auto other = rf::test::MakeTempFolder("rf-e2e");
  auto a = Headless(data, {"--autoplay", "--frames", "2400", "--seed", "7"});
  auto b = Headless(other, {"--autoplay", "--frames", "2400", "--seed", "7"});
  ASSERT_EQ(a.exitCode, 0) << a.err;
  ASSERT_EQ(b.exitCode, 0) << b.err;
  ASSERT_EQ(a.lines.size(), b.lines.size());
  // Real time differs between any two runs, so it is taken out before the lines are compared
  // whole.
  for (auto& l : a.lines) l.erase("wall_ms");
  for (auto& l : b.lines) l.erase("wall_ms");
  EXPECT_EQ(a.lines, b.lines);
  auto pa = ReadPrefs(data / "prefs.db"), pb = ReadPrefs(other / "prefs.db");
  ASSERT_EQ(pa.size(), pb.size());
  for (auto& [k, v] : pa) {
    if (k.find("_STR") != std::string::npos) continue;  // sign-in moments follow the clock
    EXPECT_EQ(v.integer, pb[k].integer) << k;
    EXPECT_EQ(v.text, pb[k].text) << k;
  }
  std::filesystem::remove_all(other);
}

TEST_F(HeadlessRun, BotWinsLevelsThroughTheRealInput) {
  auto r = Headless(data, {"--autoplay", "--levels", "3", "--seed", "1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  int normal = 0;
  // The bound leaves out the summary at the end. Written as i + 1 it also holds for an empty list,
  // where size() - 1 would wrap to a huge number.
  for (std::size_t i = 0; i + 1 < r.lines.size(); ++i) {
    ASSERT_TRUE(r.lines[i].contains("level"));
    ASSERT_TRUE(r.lines[i].contains("reward"));
    ASSERT_TRUE(r.lines[i].contains("score"));
    ASSERT_TRUE(r.lines[i].contains("deaths"));
    // Counts only levels that are not reward levels, as --levels does: three normal levels and one
    // reward level print four lines, and the count is still 3.
    normal += !r.lines[i]["reward"].get<bool>();
  }
  EXPECT_EQ(normal, 3);
  EXPECT_EQ(r.lines.back()["levels_won"], 3);
  // CURRENT_LEVEL starts at 0 in a fresh store and ends equal to the normal levels won; reward
  // levels do not move it.
  EXPECT_EQ(ReadPrefs(data / "prefs.db")["CURRENT_LEVEL"].integer, 3);
}

// Cutouts and bars move the HUD, the banner with it, onto what was open tower: the bot still
// presses where the tower hears it.
TEST_F(HeadlessRun, TheBotPlaysOnBetweenAPhonesBars) {
  // The order is top, right, bottom, left. On the 1080 x 1920 headless window the first row leaves
  // 1080 x 1600 and the second 720 x 1600.
  for (const char* insets : {"0,0,320,0", "320,180,0,180"}) {
    // A folder for each row gives each run a fresh store, so both start from the first level.
    const auto folder = data / insets;
    std::filesystem::create_directories(folder);
    auto r = Headless(folder, {"--autoplay", "--levels", "2", "--seed", "3", "--safe-area", insets});
    ASSERT_EQ(r.exitCode, 0) << insets << ": " << r.err;
    EXPECT_EQ(r.lines.back()["levels_won"], 2) << insets;
  }
}

// A phone's browser can fall to a handful of frames a second; the tower's rise must not lift a
// ring through the ball then, or the ball drops inside the tower and the level never ends.
TEST_F(HeadlessRun, LongFramesOfASlowDeviceStillWinLevels) {
  // At 5 frames a second one frame covers 0.2 s, twelve times the usual 1/60 s, so things move
  // much further between two frames.
  for (const char* rate : {"5", "8", "24"}) {
    const auto folder = data / rate;
    std::filesystem::create_directories(folder);
    auto r = Headless(folder, {"--autoplay", "--levels", "3", "--seed", "2", "--frame-rate", rate});
    ASSERT_EQ(r.exitCode, 0) << "at " << rate << " fps: " << r.err;
    EXPECT_EQ(r.lines.back()["levels_won"], 3) << rate;
  }
  // The same 120 frames make 2.0 s at the default rate, so this shows that the option changes the
  // length of a frame and not their number.
  auto idle = Headless(data, {"--frames", "120", "--frame-rate", "30"});
  ASSERT_EQ(idle.exitCode, 0) << idle.err;
  EXPECT_NEAR(idle.lines.back()["sim_seconds"].get<double>(), 4.0, 1e-3) << "120 frames of 1/30 s";
}

}  // namespace
