// The bot answers every popup the way a player can, in the real executable: the consent
// question of a player inside the EEA, and the rate prompt's star through to the store page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/e2e/prefs_reader.h"
#include "tests/support/process.h"

namespace {
using rf::test::ReadFile;
using rf::test::ReadPrefs;
using rf::test::RunProcess;

class BotAnswers : public ::testing::Test {
 protected:
  void SetUp() override { data = rf::test::MakeTempFolder("rf-e2e"); }
  void TearDown() override { std::filesystem::remove_all(data); }
  rf::test::ProcessResult Play(int levels) {
    return RunProcess({RF_TEST_EXE, "--headless", "--autoplay", "--levels", std::to_string(levels), "--seed", "1",
                       "--data-dir", data.string()});
  }
  std::filesystem::path data;
};

TEST_F(BotAnswers, ConsentAskedInsideTheEeaIsAnsweredAndPlayGoesOn) {
  std::ofstream(data / "settings.json") << R"({"simulated": {"consent": {"region": "inside"}}})";
  auto r = Play(2);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto summary = nlohmann::json::parse(r.out.substr(r.out.rfind('{')));
  EXPECT_EQ(summary["levels_won"], 2);
  const auto prefs = ReadPrefs(data / "prefs.db");
  ASSERT_TRUE(prefs.count("mShowNonPersonalizedAdRequestsStr")) << "the answer is stored";
  EXPECT_EQ(prefs.at("mShowNonPersonalizedAdRequestsStr").text, "false") << "the first answer is yes";
}

TEST_F(BotAnswers, TheRatePromptsStarLeadsToTheStorePage) {
  // The prompt comes at the sixth level; the bot's first answer is a star.
  auto r = Play(6);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string log = ReadFile(data / "ringfall.log");
  EXPECT_NE(log.find("openAPPinMarket:"), std::string::npos);
  EXPECT_EQ(ReadPrefs(data / "prefs.db").at("RateTips").integer, 1);
}

}  // namespace
