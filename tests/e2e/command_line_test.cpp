// The executable's command line: help, version, bad flags, bad folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/e2e/prefs_reader.h"
#include "tests/support/process.h"

using rf::test::RunProcess;

// The help need only mention --headless somewhere, but the version must open the output: rfind
// with position 0 can match at the very start and nowhere else.
TEST(CommandLine, HelpAndVersionExitZero) {
  auto help = RunProcess({RF_TEST_EXE, "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  auto version = RunProcess({RF_TEST_EXE, "--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("ringfall ", 0), 0u);
}

// Starts the executable once for each row and asks the same three things of it: status 2, exactly
// one newline on standard error, and a line that begins with the program's prefix. The wording
// after the prefix is not checked here.
TEST(CommandLine, BadFlagsGiveOneClearLineAndStatusTwo) {
  // Some rows are bad only in their combination: --frame-rate 30 is refused here without
  // --headless but accepted beside it in the headless tests. Others stand just past a limit: with
  // a window 1200 high, an inset of 601 is one pixel more than half the height.
  const std::vector<std::vector<std::string>> cases = {{"--bogus"},
                                                       {"--frames"},
                                                       {"--frames", "ten"},
                                                       {"--levels", "-3"},
                                                       {"--seed", "1.5"},
                                                       {"--levels", "0"},
                                                       {"--headless", "--frame-rate", "3"},
                                                       {"--headless", "--frame-rate", "500"},
                                                       {"--frame-rate", "30"},
                                                       {"--fixed-steps", "0"},
                                                       {"--fixed-steps", "17"},
                                                       {"--headless", "--fixed-steps", "2"},
                                                       {"--levels", "512409557603044"},
                                                       {"--data-dir", ""},
                                                       {"--assets", ""},
                                                       {"--screenshot", ""},
                                                       {"--shots", ""},
                                                       {"--window", "540"},
                                                       {"--window", "100x960"},
                                                       {"--window", "540x960x2"},
                                                       {"--headless", "--window", "540x960"},
                                                       {"--headless", "--shots", "out"},
                                                       {"--safe-area", "90"},
                                                       {"--safe-area", "90,0,0,0,0"},
                                                       {"--safe-area", "90,,0,0"},
                                                       {"--safe-area", "a,b,c,d"},
                                                       {"--safe-area", "90,0,0,0x"},
                                                       {"--safe-area", "481,0,0,0"},
                                                       {"--window", "540x1200", "--safe-area", "0,0,601,0"},
                                                       {"--safe-area"},
                                                       {"--data-dir", "--headless"},
                                                       {"--screenshot", "--headless", "--autoplay"},
                                                       {"--levels="},
                                                       {"--headless=yes"}};
  for (const auto& c : cases) {
    std::vector<std::string> argv{RF_TEST_EXE};
    argv.insert(argv.end(), c.begin(), c.end());
    auto r = RunProcess(argv);
    EXPECT_EQ(r.exitCode, 2) << c[0];
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.rfind("ringfall: ", 0), 0u) << r.err;
  }
}

// Any 64-bit seed plays; a number past 64 bits is named as too large, not as no number.
TEST(CommandLine, ASeedMayBeAnySixtyFourBitNumberAndOnePastThemIsSaidToBeTooLarge) {
  const auto dir = rf::test::MakeTempFolder("rf-e2e");
  // The seeds surround two edges. 10000000000000000000 is past the largest signed 64-bit number,
  // 9223372036854775807, so it needs an unsigned reading. 18446744073709551615 is 2^64 - 1, the
  // last that fits, and the row ending in 616 is one more. The last row swaps the final digit for
  // a letter, so it must be called no number rather than too large.
  struct Case {
    const char* seed;
    int exitCode;
    const char* said;
  } cases[] = {{"18446744073709551615", 0, ""},
               {"10000000000000000000", 0, ""},
               {"18446744073709551616", 2, "--seed takes whole numbers up to 18446744073709551615"},
               {"99999999999999999999999", 2, "--seed takes whole numbers up to 18446744073709551615"},
               {"1844674407370955161x", 2, "--seed needs a whole number"}};
  // All rows share one data folder, so an accepted run may start on the store of the one before;
  // two frames keep the accepted runs short.
  for (const Case& c : cases) {
    auto r = RunProcess({RF_TEST_EXE, "--headless", "--frames", "2", "--seed", c.seed, "--data-dir", dir.string()});
    EXPECT_EQ(r.exitCode, c.exitCode) << c.seed << ": " << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.seed << ": " << r.err;
  }
  std::filesystem::remove_all(dir);
}

// Uses the equals form for a number and for a path. The folder "saves" does not exist beforehand,
// so finding a store in it shows that the path was taken from after the sign. A fresh store that
// wins two levels ends with CURRENT_LEVEL at 2.
TEST(CommandLine, AValueMayFollowItsOptionAfterAnEqualsSign) {
  const auto dir = rf::test::MakeTempFolder("rf-e2e");
  auto r = RunProcess(
      {RF_TEST_EXE, "--headless", "--autoplay", "--levels=2", "--seed=3", "--data-dir=" + (dir / "saves").string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto stored = rf::test::ReadPrefs(dir / "saves" / "prefs.db");
  ASSERT_TRUE(stored.count("CURRENT_LEVEL")) << "saved in the folder given";
  EXPECT_EQ(stored.at("CURRENT_LEVEL").integer, 2);
  std::filesystem::remove_all(dir);
}

// A path below a regular file cannot be created by any user, root included, which taking away
// permissions would not ensure. The status is 1, for a start that failed, and not the 2 of a
// command line that was refused.
TEST(CommandLine, UnusableDataFolderIsAClearErrorNotACrash) {
  const auto dir = rf::test::MakeTempFolder("rf-e2e");
  std::ofstream(dir / "file") << "x";
  auto r = RunProcess({RF_TEST_EXE, "--headless", "--frames", "10", "--data-dir", (dir / "file" / "sub").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("not writable"), std::string::npos) << r.err;
  std::filesystem::remove_all(dir);
}

// A fatal error is one line on standard error, and the log file has it too.
void SaidOnceAndLogged(const std::string& err, const std::filesystem::path& log) {
  // These two must hold before the message is cut out below, since the cut counts on the prefix
  // and on a single closing newline. A failed assert leaves this helper only; the calling test
  // goes on.
  ASSERT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  ASSERT_EQ(err.rfind("ringfall: ", 0), 0u) << err;
  // The prefix has 10 characters and the closing newline is one more, hence the 11: "ringfall: x"
  // with its newline has 12 characters, which leaves a message of 1.
  const std::string message = err.substr(10, err.size() - 11);
  // The newline in the search text makes the log's line end where the message ends, so a longer
  // entry does not count as the same one.
  EXPECT_NE(rf::test::ReadFile(log).find("E " + message + "\n"), std::string::npos) << message;
}

// Under a file size limit too small for the store's files, the game cannot open its save.
TEST(CommandLine, AStoreThatCannotBeOpenedIsSaidOnce) {
  const auto dir = rf::test::MakeTempFolder("rf-e2e");
  // prlimit sets the limit in bytes and then becomes the game, so the status and the output are
  // the game's own. A write past the limit also raises SIGXFSZ, which ends a process by default;
  // status 1 with a message means the game outlived it and saw the error.
  auto r = RunProcess(
      {"/usr/bin/prlimit", "--fsize=8192", RF_TEST_EXE, "--headless", "--frames", "10", "--data-dir", dir.string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("cannot open the key-value store"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("(File too large)"), std::string::npos) << "the cause, not only \"disk I/O error\": " << r.err;
  SaidOnceAndLogged(r.err, dir / "ringfall.log");
  std::filesystem::remove_all(dir);
}

// Two ways for the assets to fail, with the same demands on the report: first the folder is not
// there, then one file in an otherwise whole folder is cut short.
TEST(CommandLine, MissingAssetsAreReportedWithTheFolder) {
  const auto dir = rf::test::MakeTempFolder("rf-e2e");
  // The option and the RINGFALL_ASSETS variable both name the missing folder, so neither can lead
  // the game to real assets.
  auto r = RunProcess(
      {RF_TEST_EXE, "--headless", "--frames", "10", "--data-dir", dir.string(), "--assets", (dir / "nowhere").string()},
      {"RINGFALL_ASSETS=" + (dir / "nowhere").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("assets"), std::string::npos) << r.err;
  SaidOnceAndLogged(r.err, dir / "ringfall.log");
  const auto assets = dir / "assets";
  std::filesystem::copy(RF_TEST_ASSETS, assets, std::filesystem::copy_options::recursive);
  // Opening the stream empties the copied file, and the new text stops inside its first entry. The
  // rest of the copy is intact, so the error has to name pool.json.
  std::ofstream(assets / "pool.json") << "{ \"PoolList\": [ {\"Name\": \"Coins\" ";
  auto broken = RunProcess(
      {RF_TEST_EXE, "--headless", "--frames", "10", "--data-dir", dir.string(), "--assets", assets.string()});
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(broken.err.find("pool.json"), std::string::npos) << broken.err;
  SaidOnceAndLogged(broken.err, dir / "ringfall.log");
  std::filesystem::remove_all(dir);
}
