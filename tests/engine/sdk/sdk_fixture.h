// A headless world with the UI system and the simulated services, helpers to run frames of
// real time, tap pixels, and record the order of the mediation SDK's events.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/sdk/sim/simulated_services.h"
#include "engine/ui/ui.h"

namespace sdktest {

using namespace eng;
using namespace eng::sdk;
using namespace eng::sdk::sim;

// Quick settings for tests: short loads and plays, full fill, valid keys.
inline ServiceSettings quickSettings() {
  ServiceSettings s;
  // Both keys keep to the shape the settings tests ask of isHexKey: 8 and 24 hexadecimal digits.
  // LogLinesMaskTheKeys also searches the log lines for these very strings.
  s.mediationAppKey = "1f2e3d4c";
  s.analyticsAppKey = "0aa89f74724a993c3833d63d";
  s.uniqueUserId = "test-channel";
  s.appPkg = "com.ringfall.test";
  s.publisherId = "pub-1234";
  s.privacyPolicyUrl = "https://ringfall.example/privacy";
  // The waits in the mediation tests are worked out from these times. A load ends at 0.5 s, so
  // run(0.6f) leaves it done; a rewarded video ends at 2 s and, headless, closes itself at 2.25 s.
  // Change a value here and those waits must change with it.
  s.mediation.loadSeconds = 0.5f;
  s.mediation.interstitialSeconds = 1.0f;
  s.mediation.rewardedSeconds = 2.0f;
  s.mediation.autoCloseDelaySeconds = 0.25f;
  s.host.bonusDelaySeconds = 1.0f;
  s.consent.answerSeconds = 1.0f;
  s.analytics.dependencySeconds = 0.2f;
  s.analytics.socialInitSeconds = 0.2f;
  return s;
}

// A folder of its own under the temp folder, removed afterwards.
struct TempDir {
  std::filesystem::path path;
  // Must be built inside a running test, as current_test_info() is null elsewhere. The process id
  // and the test's name keep tests and parallel runs apart, but two in one test would share a
  // folder, the second wiping the first.
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Parameterized tests have slashes in their names, which would turn one folder into nested
    // ones.
    for (char& c : name)
      if (c == '/') c = '_';
    path = std::filesystem::temp_directory_path() / ("ringfall-sdk-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    // The error_code overload does not throw when the removal fails; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// A file that cannot be opened gives an empty list, the same as an empty file. Lines come without
// their newline.
inline std::vector<std::string> readLines(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Members are initialised in the order they are declared: the UI system and the services are both
// built from the world, so it has to come first.
struct SimWorld {
  static constexpr float kFrame = 1.0f / 60.0f;

  World world;
  ui::UiSystem& ui = world.addSystem(std::make_unique<ui::UiSystem>(world));
  SimulatedServices& services;

  explicit SimWorld(ServiceSettings settings = quickSettings(), bool headless = true, std::filesystem::path events = {},
                    std::string receiver = "AdsObject")
      : services(installSimulatedServices(world, {.settings = std::move(settings),
                                                  .eventsFile = std::move(events),
                                                  .bonusReceiver = std::move(receiver),
                                                  .headless = headless})) {
    // The services are installed in the initialiser list, before this body runs, so whatever
    // installing them logs is not in the capture.
    log::startCapture();
    log::clearCapture();
  }
  ~SimWorld() {
    log::stopCapture();
    log::clearCapture();
  }

  SimulatedMediation& ads() { return services.mediation(); }
  void frame() { world.frame(kFrame); }
  // Frames covering `seconds` of real time.
  void run(float seconds) {
    // Rounds to the nearest whole frame, so that a division landing just under a whole number does
    // not lose one: 0.4 s gives 24 frames. Less than half a frame runs none.
    const int n = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < n; ++i) frame();
  }
  void tap(glm::vec2 pixel) {
    // Press and release go into separate frames, so a tap also moves time on by two frames, about
    // 0.03 s.
    world.input().push({PointerEvent::Type::Press, pixel});
    frame();
    world.input().push({PointerEvent::Type::Release, pixel});
    frame();
  }
  // The pixel is worked out once, before the press, so the release lands on the same spot even if
  // the object moves or goes in between.
  void tap(GameObject& o) { tap(ui.pixelCenterOf(o)); }
};

// Every mediation event, in the order raised, as short names ("rv.opened", "is.ready", ...).
struct EventTape {
  std::vector<std::string> seen;
  // Handed to each connect as the listener's life. The handlers write through `this`, so they must
  // fall silent once the tape is gone, and the tape must stay where it was built.
  std::shared_ptr<char> life = std::make_shared<char>();

  explicit EventTape(AdMediation& m) {
    // Makes a handler that takes any arguments and drops them, so one form fits signals of
    // different signatures. It keeps only the pointer to the name, which is fine for string
    // literals.
    auto add = [this](const char* name) { return [this, name](auto&&...) { seen.emplace_back(name); }; };
    auto& r = m.rewardedVideoEvents;
    r.opened.connect(add("rv.opened"), life);
    r.closed.connect(add("rv.closed"), life);
    // Needs a handler of its own, since the name recorded depends on the value passed.
    r.availabilityChanged.connect([this](bool a) { seen.emplace_back(a ? "rv.available" : "rv.unavailable"); }, life);
    r.started.connect(add("rv.started"), life);
    r.ended.connect(add("rv.ended"), life);
    r.rewarded.connect(add("rv.rewarded"), life);
    r.showFailed.connect(add("rv.showFailed"), life);
    r.clicked.connect(add("rv.clicked"), life);
    auto& i = m.interstitialEvents;
    i.ready.connect(add("is.ready"), life);
    i.loadFailed.connect(add("is.loadFailed"), life);
    i.showSucceeded.connect(add("is.showSucceeded"), life);
    i.showFailed.connect(add("is.showFailed"), life);
    i.clicked.connect(add("is.clicked"), life);
    i.opened.connect(add("is.opened"), life);
    i.closed.connect(add("is.closed"), life);
    i.rewarded.connect(add("is.rewarded"), life);
    auto& b = m.bannerEvents;
    b.loaded.connect(add("bn.loaded"), life);
    b.loadFailed.connect(add("bn.loadFailed"), life);
    b.clicked.connect(add("bn.clicked"), life);
    b.screenPresented.connect(add("bn.presented"), life);
    b.screenDismissed.connect(add("bn.dismissed"), life);
    b.leftApplication.connect(add("bn.leftApp"), life);
  }
  void clear() { seen.clear(); }
  // The events of one ad kind: "rv.", "is." or "bn.".
  std::vector<std::string> of(const std::string& prefix) const {
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start, which makes it a prefix test. A full name
    // works too: of("rv.rewarded") counts the rewards.
    for (const auto& e : seen)
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }
};

}  // namespace sdktest
