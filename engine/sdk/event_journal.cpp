// Writing events.jsonl.
#include "engine/sdk/event_journal.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/log.h"

namespace eng::sdk {

EventJournal::EventJournal(std::filesystem::path path) : path_(std::move(path)) {
  if (path_.empty()) return;
  out_.open(path_, std::ios::app | std::ios::binary);
  if (!out_) log::warn("analytics: cannot open " + path_.string() + "; events are only logged");
}

void EventJournal::write(const std::string& sdk, const std::string& op, nlohmann::ordered_json fields) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["sdk"] = sdk;
  line["op"] = op;
  for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = *it;
  line["time"] = now_();
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  log::debug("analytics: " + text);
  if (!out_.is_open()) return;
  out_ << text << '\n';
  out_.flush();
}

std::string EventJournal::utcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
#ifdef _WIN32
  gmtime_s(&tm, &secs);
#else
  gmtime_r(&secs, &tm);
#endif
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return buf;
}

}  // namespace eng::sdk
