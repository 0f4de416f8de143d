// A soak of the real executable sized for a two-core machine: a few hundred levels across
// seeds, every one of them won (no level that cannot end), with nothing on standard error that
// a sanitizer would write. Seed 14 once stalled at level 32 on a wall that shoved the ball off
// its line. The ten-seed, 1000-level soak is a command in the README.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace {

struct SoakResult {
  int seed;
  rf::test::ProcessResult run;
};

SoakResult Soak(int seed, int levels) {
  const auto data = rf::test::MakeTempFolder("rf-soak");
  auto r = rf::test::RunProcess({RF_TEST_EXE, "--headless", "--autoplay", "--levels", std::to_string(levels), "--seed",
                                 std::to_string(seed), "--data-dir", data.string()});
  std::filesystem::remove_all(data);
  return {seed, std::move(r)};
}

TEST(Soak, EveryLevelOfSeveralSeedsEnds) {
  constexpr int kLevels = 60;
  const std::vector<int> seeds{14, 21, 22, 23, 24};
  // Two at a time: the machine may have no more cores.
  std::vector<SoakResult> done;
  for (std::size_t i = 0; i < seeds.size(); i += 2) {
    std::vector<std::future<SoakResult>> running;
    for (std::size_t k = i; k < std::min(i + 2, seeds.size()); ++k)
      running.push_back(std::async(std::launch::async, Soak, seeds[k], kLevels));
    for (auto& f : running) done.push_back(f.get());
  }
  for (const SoakResult& s : done) {
    SCOPED_TRACE(testing::Message() << "seed " << s.seed);
    EXPECT_EQ(s.run.exitCode, 0) << s.run.err;
    int normal = 0;
    nlohmann::json summary;
    std::istringstream in(s.run.out);
    for (std::string line; std::getline(in, line);) {
      const auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.contains("reward") && !j["reward"].get<bool>()) ++normal;
      if (j.contains("levels_won")) summary = j;
    }
    EXPECT_EQ(normal, kLevels);
    EXPECT_EQ(summary.value("levels_won", -1), kLevels);
    for (const char* report : {"ERROR: AddressSanitizer", "runtime error:", "LeakSanitizer"})
      EXPECT_EQ(s.run.err.find(report), std::string::npos) << s.run.err;
  }
}

}  // namespace
