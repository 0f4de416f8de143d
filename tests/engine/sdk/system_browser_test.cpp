// The system browser: only http(s) addresses are opened, and the address reaches the browser
// program as one argument, untouched by any shell.
#include "engine/sdk/system_browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "tests/engine/sdk/sdk_fixture.h"

namespace {

using namespace eng::sdk;

TEST(SystemBrowser, OpensOnlyWebAddresses) {
  struct Case {
    const char* url;
    bool openable;
  } cases[] = {
      {"https://ringfall.example/privacy", true},
      {"http://ringfall.example", true},
      {"HTTPS://ringfall.example/a?b=c#d", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(document.cookie)", false},
      {"JavaScript:alert(1)", false},
      {" https://leading.space", false},
      {"https://", false},
      {"http:/one-slash", false},
      {"ftp://files.example", false},
      {"market://details?id=x", false},
      {"data:text/html,<script>", false},
      {"", false},
      {"https://a.example/x y", false},
      {"https://a.example/\n--flag", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isOpenableUrl(c.url), c.openable) << c.url;
}

class BrowserLaunch : public ::testing::Test {
 protected:
  sdktest::TempDir dir;
  // Members are initialised in declaration order, so dir has to stay above record, whose path is
  // built from it.
  std::filesystem::path record = dir.path / "args.txt";
  void SetUp() override {
    const auto script = dir.path / "fake-browser";
    // The script writes one line per argument to args.txt.part and then renames it, so once
    // args.txt exists it is complete. The temporary stream closes at the end of this statement,
    // which matters because Linux refuses to execute a file that is still open for writing.
    std::ofstream(script) << "#!/bin/sh\n"
                             "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '"
                          << record.string() << ".part'; done\nmv '" << record.string() << ".part' '" << record.string()
                          << "'\n";
    ::chmod(script.c_str(), 0755);
    setBrowserProgram(script.string());
    eng::log::startCapture();
    eng::log::clearCapture();
  }
  void TearDown() override {
    // The browser program is a setting that outlasts the fixture, so it is put back for the tests
    // that follow.
    setBrowserProgram("xdg-open");
    eng::log::stopCapture();
  }
  // The recorder runs in the background: wait a bounded while for its file.
  std::vector<std::string> recorded() {
    // At most 500 waits of 10 ms, about 5 s. If the file never comes, the caller's comparison
    // fails instead of the test hanging.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return sdktest::readLines(record);
  }
};

TEST_F(BrowserLaunch, PassesTheAddressAsOneArgumentWithoutAShell) {
  // A shell would split this at the semicolon, expand ${IFS} and run the id commands, and any of
  // that would change the recorded text or the number of lines.
  const std::string url = "https://ringfall.example/p?a=1;touch${IFS}/tmp/x&b=$(id)|`id`'\"";
  ASSERT_TRUE(openUrl(url));
  EXPECT_EQ(recorded(), (std::vector<std::string>{url}));
}

TEST_F(BrowserLaunch, RefusedAddressesStartNothingAndSaySo) {
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)"}) {
    eng::log::clearCapture();
    EXPECT_FALSE(openUrl(url)) << url;
    EXPECT_TRUE(eng::log::capturedContains("browser: refused")) << url;
  }
  // An absent launch gives no signal to wait for, so a wrongly started recorder is given a moment
  // to write its file first.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(record));
}

// The failed start is known before openUrl returns, so the caller gets false at once and not just
// a later log line.
TEST_F(BrowserLaunch, AMissingBrowserIsReported) {
  setBrowserProgram((dir.path / "no-such-browser").string());
  EXPECT_FALSE(openUrl("https://ringfall.example"));
  EXPECT_TRUE(eng::log::capturedContains("browser: cannot start"));
}

}  // namespace
