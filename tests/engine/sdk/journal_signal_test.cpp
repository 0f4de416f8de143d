// events.jsonl lines as the JSON library writes them, whatever the text holds, and the file kept
// to its cap; and signal emits on their kept snapshot: listeners that connect, emit again or go
// meanwhile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/sdk/event_journal.h"
#include "engine/sdk/signal.h"

namespace {

using eng::sdk::EventJournal;
using eng::sdk::JournalField;
using eng::sdk::Signal;

// getline drops the newline and also returns a last line that lacks one; a file that cannot be
// opened gives an empty list.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(EventJournalLines, MatchTheJsonLibrarysOwnOutput) {
  // The value with a NUL is built with its length, 12, since a plain literal would end after "nul
  // ".
  struct Case {
    std::string value;
  } cases[] = {
      {"12"},
      {""},
      {"quote \" and back\\slash / slash"},
      {std::string("controls \b\f\n\r\t and \x01\x1f end")},
      {"caf\xc3\xa9 \xe7\xac\xbc\xe5\xad\x90"},  // UTF-8 past ASCII
      {"bad \xff\xfe byte"},                     // not UTF-8: mended as the library mends it
      {std::string("nul \0 inside", 12)},
  };
  const auto dir = std::filesystem::temp_directory_path() / ("rf_journal_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "events.jsonl";
  std::filesystem::remove(file);
  {
    // The inner block destroys the journal before the file is read back.
    EventJournal journal(file);
    journal.setClock([] { return std::string("2026-01-02T03:04:05.678Z"); });
    for (const Case& c : cases) journal.write("level_analytics", "custom_event", {{"id", c.value}, {"label", "x"}});
    journal.write("social", "init");
    journal.write("level_analytics", "custom_event", {{"id", "a"}, {"id", "b"}});  // given twice
  }
  const auto lines = Lines(file);
  ASSERT_EQ(lines.size(), std::size(cases) + 2);
  // ordered_json keeps insertion order, so sdk, op, the fields and time come out in that sequence.
  // Assigning by key means a field given twice keeps its first place and its last value: id a,
  // then id b, leaves only "id":"b".
  auto expected = [](std::string_view sdk, std::string_view op, std::vector<std::pair<std::string, std::string>> kv) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["sdk"] = sdk;
    j["op"] = op;
    for (auto& [k, v] : kv) j[k] = v;
    j["time"] = "2026-01-02T03:04:05.678Z";
    // An indent of -1 gives one line, false leaves UTF-8 unescaped, and the replace handler puts
    // U+FFFD in place of bad bytes where the default would throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(lines[i], expected("level_analytics", "custom_event", {{"id", cases[i].value}, {"label", "x"}})) << i;
  EXPECT_EQ(lines[std::size(cases)], expected("social", "init", {}));
  EXPECT_EQ(lines[std::size(cases) + 1], expected("level_analytics", "custom_event", {{"id", "a"}, {"id", "b"}}));
  std::filesystem::remove_all(dir);
}

TEST(EventJournalFile, PastItsCapTheJournalBecomesTheOlderFileWithNoEventLostBetween) {
  const auto dir = std::filesystem::temp_directory_path() / ("rf_journal_cap_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto file = dir / "events.jsonl", older = dir / "events.jsonl.1";
  // A line in this test takes about 90 bytes, so four fit under the cap and sixty events roll the
  // file over many times.
  constexpr std::uintmax_t kCap = 400;
  {
    EventJournal journal(file, kCap);
    for (int i = 0; i < 60; ++i) journal.write("level_analytics", "custom_event", {{"id", std::to_string(i)}});
  }
  EXPECT_LE(std::filesystem::file_size(file), kCap);
  EXPECT_LE(std::filesystem::file_size(older), kCap);
  EXPECT_FALSE(std::filesystem::exists(dir / "events.jsonl.2"));
  const auto id = [](const std::string& line) {
    return std::stoi(nlohmann::json::parse(line)["id"].get<std::string>());
  };
  const auto newest = Lines(file), before = Lines(older);
  ASSERT_FALSE(newest.empty());
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(id(newest.back()), 59);
  EXPECT_EQ(id(before.back()) + 1, id(newest.front())) << "the older file ends where the journal begins";
  // Only the run inside the older file is checked, since events before it went with earlier
  // rollovers.
  for (std::size_t i = 1; i < before.size(); ++i) EXPECT_EQ(id(before[i]), id(before[i - 1]) + 1);

  // Opened again over a full journal (a new run of the game), it starts a new one.
  std::ofstream(file, std::ios::trunc) << std::string(kCap, 'x');
  { EventJournal(file, kCap).write("social", "init"); }
  // The filler of 400 bytes already meets the cap, so the new line must not be added behind it.
  ASSERT_EQ(Lines(file).size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(Lines(file)[0])["sdk"], "social");
  // The filler has moved whole into the older file, replacing what the first journal left there.
  EXPECT_EQ(std::filesystem::file_size(older), kCap);
  std::filesystem::remove_all(dir);
}

TEST(EventJournalFile, APipeUnderItsNameIsRefusedAtOnce) {
  const auto dir = std::filesystem::temp_directory_path() / ("rf_journal_pipe_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ASSERT_EQ(::mkfifo((dir / "events.jsonl").c_str(), 0600), 0);
  // A reader held open, so that a journal that did open the pipe fails here instead of waiting.
  const int reader = ::open((dir / "events.jsonl").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EventJournal journal(dir / "events.jsonl");
  EXPECT_FALSE(journal.isOpen()) << "with no reader it would wait for ever";
  ::close(reader);
  journal.write("social", "init");
  std::filesystem::remove_all(dir);
}

TEST(EventJournalLines, CarryTheSystemTimeWhenNotPinned) {
  EventJournal journal;  // no file: the line only goes to the log
  journal.write("social", "init");
  const std::string now = EventJournal::utcNow();
  // Both checks below rely on this length; a ten-character date puts the T at index 10.
  ASSERT_EQ(now.size(), 24u);
  EXPECT_EQ(now[10], 'T');
  EXPECT_EQ(now.back(), 'Z');
}

TEST(SignalEmit, RunsOnASnapshotAlsoWhenListenersEmitAgainOrGo) {
  Signal<int> s;
  std::vector<std::string> calls;
  // The test holds the sole reference, so the reset below ends the owner's life unless the signal
  // keeps it alive, which it must not.
  auto owner = std::make_shared<int>(0);
  // Lets the first listener nest just once; each inner emit would otherwise call it again without
  // end.
  bool nested = false;
  s.connect([&](int v) {
    calls.push_back("a" + std::to_string(v));
    if (!nested) {
      nested = true;
      // Connected before the inner emit, so the snapshot taken there includes it while the running
      // outer one does not.
      s.connect([&](int w) { calls.push_back("late" + std::to_string(w)); });  // not in this emit
      s.emit(v + 10);                                                          // a snapshot of its own
      owner.reset();                                                           // b's owner goes
    }
  });
  s.connect([&](int v) { calls.push_back("b" + std::to_string(v)); }, owner);
  s.connect([&](int v) { calls.push_back("c" + std::to_string(v)); });
  s.emit(1);
  // a1 starts the outer emit; inside it the emit of 11 reaches all four listeners, late included.
  // Back in the outer one, b is skipped although its owner still lived when that emit began, and
  // c1 follows.
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a11", "b11", "c11", "late11", "c1"}));
  calls.clear();
  s.emit(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a2", "c2", "late2"}));
  // The first listener, c and late are left: one whose owner is gone no longer counts.
  EXPECT_EQ(s.size(), 3u);
}

}  // namespace
