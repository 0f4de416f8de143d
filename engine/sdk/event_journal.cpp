// Writing events.jsonl.
#include "engine/sdk/event_journal.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace eng::sdk {

// Appends events as JSON lines to a size-bounded file and sends the same text to the debug log.
// The constructor opens the file and takes its present size as the starting count; write builds
// each line in a reused buffer, calls rotate when the line would pass the limit, then adds to the
// count. With an empty path, or one that cannot be opened, the stream stays closed and write only
// logs.
EventJournal::EventJournal(std::filesystem::path path, std::uintmax_t maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes) {
  line_.reserve(512);
  if (path_.empty()) return;
  older_ = path_;
  older_ += ".1";
  std::error_code ec;
  // Opening a pipe for writing waits for a reader: the game would hang at start.
  if (const auto type = std::filesystem::status(path_, ec).type();
      type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) {
    log::warn("analytics: cannot open " + path_.string() + ": it is not a file; events are only logged");
    return;
  }
  const std::uintmax_t existing = std::filesystem::file_size(path_, ec);
  size_ = ec ? 0 : existing;  // a journal already full starts anew at the first line
  out_.open(path_, std::ios::app | std::ios::binary);
  if (!out_) log::warn("analytics: cannot open " + path_.string() + "; events are only logged");
}

// Keeps one older generation: the rename replaces any earlier ".1" file. The truncating open
// starts from nothing even if the rename failed, so the count can go back to zero.
void EventJournal::rotate() {
  out_.close();
  std::error_code ec;
  std::filesystem::rename(path_, older_, ec);
  out_.clear();
  out_.open(path_, std::ios::trunc | std::ios::binary);
  size_ = 0;
}

namespace {

constexpr std::string_view kLogPrefix = "analytics: ";

// "YYYY-MM-DDTHH:MM:SS.mmmZ" into `buf`; returns its length.
std::size_t formatUtcNow(char (&buf)[64]) {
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
  const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                              tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// Text the plain writer below escapes exactly as the JSON library does: no byte past ASCII
// (the library checks and mends UTF-8 there).
bool plain(std::string_view s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

void appendString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (u < 0x20) {
          out += "\\u00";
          out += kHex[u >> 4];
          out += kHex[u & 15];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// The same line through the JSON library: for text past ASCII, and keys given twice (a later
// one takes the earlier one's place).
void libraryLine(std::string& out, std::string_view sdk, std::string_view op,
                 std::initializer_list<JournalField> fields, std::string_view time) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["sdk"] = sdk;
  line["op"] = op;
  // Assigning to a key already present keeps its first position and changes only the value.
  for (const JournalField& f : fields) line[std::string(f.key)] = f.value;
  line["time"] = time;
  // No indentation, and UTF-8 is written as it is; with the replace handler invalid bytes become
  // U+FFFD, where the default handler would throw.
  out += line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

void EventJournal::write(std::string_view sdk, std::string_view op, std::initializer_list<JournalField> fields) {
  char clock[64];
  // Declared out here because `time` is only a view: the string from now_ must live until the line
  // is built.
  std::string pinned;
  std::string_view time;
  if (now_) {
    pinned = now_();
    time = pinned;
  } else {
    time = std::string_view(clock, formatUtcNow(clock));
  }
  bool simple = plain(sdk) && plain(op) && plain(time);
  for (auto f = fields.begin(); simple && f != fields.end(); ++f) {
    simple = plain(f->key) && plain(f->value) && f->key != "sdk" && f->key != "op" && f->key != "time";
    // Compares each key with those before it, since the plain writer would put a repeated key out
    // twice.
    for (auto g = fields.begin(); simple && g != f; ++g) simple = g->key != f->key;
  }
  // The prefix is for the log alone; the file gets the line from behind it.
  line_.assign(kLogPrefix);
  if (simple) {
    line_ += "{\"sdk\":";
    appendString(line_, sdk);
    line_ += ",\"op\":";
    appendString(line_, op);
    for (const JournalField& f : fields) {
      line_ += ',';
      appendString(line_, f.key);
      line_ += ':';
      appendString(line_, f.value);
    }
    line_ += ",\"time\":";
    appendString(line_, time);
    line_ += '}';
  } else {
    libraryLine(line_, sdk, op, fields, time);
  }
  log::debug(line_);
  if (!out_.is_open()) return;
  // One more for the newline.
  const std::size_t bytes = line_.size() - kLogPrefix.size() + 1;
  // A limit of 0 means none. With a limit of 1000 and 950 bytes written, a line of 50 still fits
  // and one of 51 rotates first. A line longer than the limit is still written whole, into the new
  // file.
  if (maxBytes_ && size_ + bytes > maxBytes_) rotate();
  out_ << std::string_view(line_).substr(kLogPrefix.size()) << '\n';
  // Hands each line to the system at once, so a later crash of the game does not lose it.
  out_.flush();
  size_ += bytes;
}

// Reads the system clock directly, not through now_.
std::string EventJournal::utcNow() {
  char buf[64];
  return std::string(buf, formatUtcNow(buf));
}

}  // namespace eng::sdk
