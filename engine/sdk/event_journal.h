// events.jsonl: what the simulated analytics back-ends received, one JSON object a line
// ({"sdk", "op", "id" or "level", "label", "time"}), flushed line by line.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng::sdk {

struct JournalField {
  std::string_view key;
  std::string_view value;
};

class EventJournal {
 public:
  // A player's months of play stay a bounded file: past this the journal becomes
  // events.jsonl.1 (replacing the one before) and a new one starts.
  static constexpr std::uintmax_t kMaxBytes = 1 << 20;

  // An empty path keeps nothing (the lines still go to the engine log at debug level).
  explicit EventJournal(std::filesystem::path path = {}, std::uintmax_t maxBytes = kMaxBytes);
  bool isOpen() const { return out_.is_open(); }
  const std::filesystem::path& path() const { return path_; }

  // Appends {"sdk": sdk, "op": op, ...fields, "time": now}. Events come while a level runs, so
  // the line is built in a buffer kept from one to the next.
  void write(std::string_view sdk, std::string_view op, std::initializer_list<JournalField> fields = {});

  // The clock of the "time" field (UTC, ISO-8601 with milliseconds); tests may pin it.
  void setClock(std::function<std::string()> now) { now_ = std::move(now); }
  static std::string utcNow();

 private:
  void rotate();

  std::filesystem::path path_, older_;
  std::uintmax_t size_ = 0, maxBytes_;
  std::ofstream out_;
  std::function<std::string()> now_;  // empty: the system clock
  std::string line_;
};

}  // namespace eng::sdk
