// The real executable and its window module: a headless run loads none of the window's
// libraries, a window run loads the module and draws, a missing module is a clear error that
// leaves headless runs working, a run with no display says why in one line, and the start-up line
// counts from the process's start.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "engine/platform/glfw/virtual_display.h"
#include "tests/support/asan_build.h"
#include "tests/support/process.h"

namespace {
namespace fs = std::filesystem;
using rf::test::ReadFile;
using rf::test::RunProcess;

// The libraries the dynamic linker initialised, as LD_DEBUG=libs tells on standard error.
std::vector<std::string> LibrariesLoaded(const std::string& err) {
  std::vector<std::string> libs;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);)
    if (const auto at = line.find("calling init: "); at != std::string::npos) libs.push_back(line.substr(at + 14));
  return libs;
}

bool AnyNamed(const std::vector<std::string>& libs, const std::string& name) {
  for (const std::string& lib : libs)
    if (fs::path(lib).filename().string().rfind(name, 0) == 0) return true;
  return false;
}

class WindowModule : public ::testing::Test {
 protected:
  void SetUp() override { data = rf::test::MakeTempFolder("rf-e2e"); }
  void TearDown() override { fs::remove_all(data); }
  fs::path data;
};

TEST_F(WindowModule, AHeadlessRunLoadsNoLibraryOfTheWindow) {
  auto r = RunProcess({RF_TEST_EXE, "--headless", "--frames", "1", "--data-dir", data.string()}, {"LD_DEBUG=libs"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto libs = LibrariesLoaded(r.err);
  ASSERT_TRUE(AnyNamed(libs, "libc.so")) << r.err;  // the list is read at all
  for (const char* window : {"libringfall_window", "libglfw", "libGLESv2", "libEGL", "libopenal", "libX11"})
    EXPECT_FALSE(AnyNamed(libs, window)) << window;
}

// The line's total is its stages' sum, and the first stage is what ran before run():
// exec, the libraries, the static initialisers.
TEST_F(WindowModule, TheStartupLineCountsFromTheProcessStart) {
  auto r = RunProcess({RF_TEST_EXE, "--headless", "--frames", "1", "--data-dir", data.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string log = ReadFile(data / "ringfall.log");
  std::smatch m;
  ASSERT_TRUE(
      std::regex_search(log, m, std::regex(R"(start-up: first frame after ([0-9.]+) ms \(launch ([0-9.]+), (.*)\))")))
      << log;
  const double total = std::stod(m[1]), launch = std::stod(m[2]);
  EXPECT_GT(launch, 0.0);
  double sum = launch;
  const std::string rest = m[3];
  const std::regex number(R"(([0-9.]+)(,|$))");
  for (std::sregex_iterator it(rest.begin(), rest.end(), number), end; it != end; ++it) sum += std::stod((*it)[1]);
  EXPECT_NEAR(total, sum, 0.05) << m[0];
}

TEST_F(WindowModule, AWindowRunLoadsTheModuleAndDrawsItsFirstFrame) {
  if (!eng::VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
  std::string error;
  auto display = eng::VirtualDisplay::start(1280, 1024, &error);
  ASSERT_TRUE(display) << error;
  std::vector<std::string> env{"LD_DEBUG=libs"};
#if defined(RF_ASAN_BUILD)
  // The GL driver is unloaded when the window closes, and what it keeps till then is left
  // without a module name that LeakSanitizer could be told to let go; the suites that draw
  // in-process keep the driver loaded and check the same code for leaks.
  env.emplace_back("ASAN_OPTIONS=abort_on_error=1:detect_leaks=0");
#endif
  auto r = RunProcess({RF_TEST_EXE, "--frames", "1", "--data-dir", data.string()}, env);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(AnyNamed(LibrariesLoaded(r.err), "libringfall_window.so")) << r.err;
  const std::string log = ReadFile(data / "ringfall.log");
  EXPECT_TRUE(std::regex_search(log, std::regex(R"(start-up: first frame after .*, window [0-9.]+, first frame)")))
      << log;
}

TEST_F(WindowModule, WithoutTheModuleAWindowRunStopsWithTheReasonAndHeadlessStillRuns) {
  const fs::path alone = data / "bin" / "ringfall";
  fs::create_directories(alone.parent_path());
  fs::copy_file(RF_TEST_EXE, alone);
  const fs::path saves = data / "saves";
  auto window = RunProcess({alone.string(), "--frames", "1", "--data-dir", saves.string(), "--assets", RF_TEST_ASSETS});
  EXPECT_EQ(window.exitCode, 1);
  EXPECT_NE(window.err.find("ringfall: cannot open a window: cannot load the window module " +
                            (alone.parent_path() / "libringfall_window.so").string()),
            std::string::npos)
      << window.err;
  EXPECT_NE(window.err.find("(try --headless)"), std::string::npos) << window.err;
  auto headless = RunProcess(
      {alone.string(), "--headless", "--frames", "1", "--data-dir", saves.string(), "--assets", RF_TEST_ASSETS});
  EXPECT_EQ(headless.exitCode, 0) << headless.err;
}

TEST_F(WindowModule, AWindowRunWithNoDisplayEndsWithOneLineThatTheLogKeepsToo) {
  auto r = RunProcess({RF_TEST_EXE, "--frames", "1", "--data-dir", data.string()}, {"DISPLAY=", "WAYLAND_DISPLAY="});
  EXPECT_EQ(r.exitCode, 1);
  std::string err = r.err;
  while (!err.empty() && err.back() == '\n') err.pop_back();
  const std::string last = err.substr(err.rfind('\n') + 1);
  EXPECT_EQ(last.rfind("ringfall: cannot open a window: no display: ", 0), 0u) << r.err;
  EXPECT_NE(last.find("(try --headless)"), std::string::npos) << last;
  EXPECT_EQ(err.find("cannot open a window"), err.rfind("cannot open a window")) << "said twice:\n" << r.err;
  // A player who started it from a file manager finds the reason in the log.
  EXPECT_NE(ReadFile(data / "ringfall.log").find(last.substr(std::string("ringfall: ").size())), std::string::npos)
      << ReadFile(data / "ringfall.log");
}

}  // namespace
