// The analytics recorder: its dispatch table as seen in events.jsonl, the log line of every
// event, and the first-launch funnel across two launches.
#include <gtest/gtest.h>

#include "tests/game/services/services_fixture.h"

namespace {

using namespace svctest;
using nlohmann::json;
using rf::EventRecord;

// A launch with one recorder that writes into the given directory. The caller's directory must
// live longer than the recorder, and two recorders given the same directory use the same file
// name.
struct Recorder : Launch {
  std::filesystem::path events;
  EventRecord* record = nullptr;
  Recorder(const std::filesystem::path& dir, ServiceSettings s = quickSettings())
      : Launch(s, true, dir / "events.jsonl"), events(dir / "events.jsonl") {
    world.instantiate(EventRecord::kObjectName);
    record = EventRecord::Instance;
    // Instance is set on creation, but the start-up runs in this first frame and already sends the
    // "Luanch" event on a first launch.
    frame();  // start-up
  }
  // The level-analytics lines written so far, without the time.
  std::vector<json> sent() {
    std::vector<json> out;
    for (const auto& l : readLines(events)) {
      json j = json::parse(l);
      if (j["sdk"] != "level_analytics" || j["op"] == "init" || j["op"] == "log_enabled") continue;
      j.erase("time");
      j.erase("sdk");
      out.push_back(j);
    }
    return out;
  }
};

TEST(EventRecordDispatch, SendsEachKnownEventAsItsTableSays) {
  StoreScope store;
  TempDir dir;
  Recorder w(dir.path);
  const std::size_t launchLines = w.sent().size();  // "Luanch" of the first launch
  struct Case {
    std::optional<std::string> name;
    const char* value;
    // For most names the value goes along as level or label. "videoSkin" drops its value, and
    // "EnterGameCheck" sends the value itself as the id. Names are case-sensitive, so "LevelStart"
    // matches nothing.
    const char* expected;  // the line sent, or nullptr for nothing
  } cases[] = {
      {"levelstart", "3", R"({"op":"level_started","level":"3"})"},
      {"levelfail", "4", R"({"op":"level_failed","level":"4"})"},
      {"levelfinish", "5", R"({"op":"level_finished","level":"5"})"},
      {"revive", "6", R"({"op":"custom_event","id":"revive","label":"6"})"},
      {"replay", "7", R"({"op":"custom_event","id":"replay","label":"7"})"},
      {"buySkin", "8", R"({"op":"custom_event","id":"buySkin","label":"8"})"},
      {"unlockSkin", "9", R"({"op":"custom_event","id":"unlockSkin","label":"9"})"},
      {"videoSkin", "ignored", R"({"op":"custom_event","id":"videoSkin"})"},
      {"EnterGameCheck", "CreateScene", R"({"op":"custom_event","id":"CreateScene"})"},
      {"LevelStart", "1", nullptr},
      {"", "1", nullptr},
      {std::nullopt, "1", nullptr},
  };
  for (const Case& c : cases) {
    const std::string label = c.name.value_or("(none)");
    const std::size_t before = w.sent().size();
    // Emptied so that the front line is the one written by this event. The line is written for
    // every event, even those that send nothing, and a missing name prints as empty text.
    log::clearCapture();
    w.record->EventSet(c.name, c.value);
    EXPECT_EQ(log::captured().front(), "EventRecord:  " + c.name.value_or("") + "     " + c.value) << label;
    const auto sent = w.sent();
    if (c.expected) {
      // Stops the test here if nothing was sent, because back() on an empty list is undefined.
      ASSERT_EQ(sent.size(), before + 1) << label;
      EXPECT_EQ(sent.back(), json::parse(c.expected)) << label;
    } else {
      EXPECT_EQ(sent.size(), before) << label;
    }
  }
  EXPECT_EQ(launchLines, 1u);
}

TEST(EventRecordFunnel, OnlyTheFirstLaunchSendsTheFunnelUntilTheFirstLevelStarts) {
  StoreScope store;
  TempDir dir;
  {
    Recorder first(dir.path);
    EXPECT_TRUE(first.record->firstEnterGame);
    // The key is stored during start-up, not at the end of the funnel, so a launch broken off
    // early still counts as the first.
    EXPECT_EQ(store.store->getInt(EventRecord::kFirstEnterKey, 0), 1);
    first.record->EventSet("EnterGameCheck", "StartGame");
    first.record->firstEnterGame = false;  // what the first touch of a level does
    // With the flag down, the funnel event is logged with an error line and not sent, so only two
    // events are in the file.
    first.record->EventSet("EnterGameCheck", "FirstWin");
    const auto sent = first.sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["id"], "Luanch");
    EXPECT_EQ(sent[1]["id"], "StartGame");
    EXPECT_TRUE(log::capturedContains("Event Error,Not First Enter!"));
  }
  // Removes the lines of the first launch so that sent() shows the second one alone. The store
  // stays, since it is what makes the second launch not the first.
  std::filesystem::remove(dir.path / "events.jsonl");
  {
    Recorder second(dir.path);
    EXPECT_FALSE(second.record->firstEnterGame);
    EXPECT_TRUE(log::capturedContains("EventRecord:  EnterGameCheck     Luanch"));
    // The recorder's own "Luanch" at start-up caused this one; the event sent below makes it two.
    EXPECT_EQ(countLines("Event Error,Not First Enter!"), 1);
    second.record->EventSet("EnterGameCheck", "CreatePlayer");
    EXPECT_EQ(countLines("Event Error,Not First Enter!"), 2);
    // Level events do not depend on the flag. Only the funnel is limited to the first launch.
    second.record->EventSet("levelstart", "1");
    const auto sent = second.sent();
    ASSERT_EQ(sent.size(), 1u) << "only the level event";
    EXPECT_EQ(sent[0]["op"], "level_started");
  }
}

TEST(EventRecordStartUp, StartsTheSdksWithTheChannelButNeverWritesTheKey) {
  StoreScope store;
  TempDir dir;
  {
    Recorder w(dir.path);
    w.run(0.5f);
    EXPECT_TRUE(eng::sdk::social().isInitialized());
    EXPECT_TRUE(log::capturedContains("EventRecord: social SDK initialised"));
  }
  bool init = false;
  // The file is read after the launch has ended, so lines written while shutting down are checked
  // for the key too.
  for (const auto& l : readLines(dir.path / "events.jsonl")) {
    EXPECT_EQ(l.find(quickSettings().analyticsAppKey), std::string::npos) << l;
    const json j = json::parse(l);
    // The start-up line carries the channel as its id, which is what may be written in place of
    // the key.
    if (j["sdk"] == "level_analytics" && j["op"] == "init") init = j["id"] == "test-channel";
  }
  EXPECT_TRUE(init);
  for (const auto& l : log::captured()) EXPECT_EQ(l.find(EventRecord::appKey), std::string::npos) << l;
}

TEST(EventRecordStartUp, AnUnavailablePlatformIsAnErrorLine) {
  StoreScope store;
  TempDir dir;
  ServiceSettings s = quickSettings();
  s.analytics.dependencyStatus = 3;
  Recorder w(dir.path, s);
  // The status comes in some time after creation, so the run must leave room for it.
  w.run(0.5f);
  EXPECT_TRUE(log::capturedContains("EventRecord: app platform dependencies not available, status 3"));
}

TEST(EventRecordObject, ASecondRecorderDestroysItself) {
  StoreScope store;
  TempDir dir;
  Recorder w(dir.path);
  // The Ref turns empty when the duplicate is destroyed, so the test can ask about it without
  // touching a dead object.
  eng::Ref<GameObject> second(w.world.instantiate(EventRecord::kObjectName));
  w.frame();
  EXPECT_FALSE(second);
  EXPECT_EQ(EventRecord::Instance, w.record);
  EXPECT_EQ(countLines("EventRecord:  EnterGameCheck     Luanch"), 1) << "the second one never started";
}

}  // namespace
