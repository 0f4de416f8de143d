// events.jsonl: what the simulated analytics back-ends received, one JSON object a line
// ({"sdk", "op", "id" or "level", "label", "time"}), flushed line by line.
#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng::sdk {

class EventJournal {
 public:
  // An empty path keeps nothing (the lines still go to the engine log at debug level).
  explicit EventJournal(std::filesystem::path path = {});
  bool isOpen() const { return out_.is_open(); }
  const std::filesystem::path& path() const { return path_; }

  // Appends {"sdk": sdk, "op": op, ...fields, "time": now}.
  void write(const std::string& sdk, const std::string& op, nlohmann::ordered_json fields = nlohmann::ordered_json::object());

  // The clock of the "time" field (UTC, ISO-8601 with milliseconds); tests may pin it.
  void setClock(std::function<std::string()> now) { now_ = std::move(now); }
  static std::string utcNow();

 private:
  std::filesystem::path path_;
  std::ofstream out_;
  std::function<std::string()> now_ = &EventJournal::utcNow;
};

}  // namespace eng::sdk
