// Log sinks: file, standard error and the test capture.
#include "engine/core/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

namespace eng::log {
namespace {
struct State {
  std::ofstream file;
  std::filesystem::path path, older;  // the log, and the one older file kept beside it
  std::uintmax_t size = 0, maxBytes = 0;
  LogLevel stderrLevel = LogLevel::Warning;
  bool capturing = false;
  std::vector<std::string> lines;
};
State& state() {
  static State s;
  return s;
}
const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "D ";
    case LogLevel::Info:
      return "I ";
    case LogLevel::Warning:
      return "W ";
    case LogLevel::Error:
      return "E ";
  }
  return "? ";
}

// The full log becomes the older file (replacing the one before) and a new one starts.
void rotate(State& s) {
  s.file.close();
  std::error_code ec;
  std::filesystem::rename(s.path, s.older, ec);
  s.file.clear();
  s.file.open(s.path, std::ios::trunc | std::ios::binary);
  s.size = 0;
}
}  // namespace

namespace {
void emit(LogLevel level, std::string_view text, bool mirror) {
  State& s = state();
  if (s.file.is_open()) {
    if (s.maxBytes && s.size + text.size() + 3 > s.maxBytes) rotate(s);
    s.file << prefix(level) << text << '\n';
    s.file.flush();
    s.size += text.size() + 3;
  }
  if (mirror && level >= s.stderrLevel) {
    std::cerr << prefix(level) << text << '\n';
  }
  if (s.capturing) s.lines.emplace_back(text);
}
}  // namespace

void write(LogLevel level, std::string_view text) { emit(level, text, true); }
void fileOnly(LogLevel level, std::string_view text) { emit(level, text, false); }

void infoJoined(std::initializer_list<std::string_view> parts) {
  static std::string line = [] {
    std::string s;
    s.reserve(256);
    return s;
  }();
  line.clear();
  for (std::string_view p : parts) line.append(p);
  write(LogLevel::Info, line);
}

bool openFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  State& s = state();
  s.file.close();
  s.file.clear();
  s.path = path;
  s.older = path;
  s.older += ".1";
  s.maxBytes = maxBytes;
  std::error_code ec;
  // Opening a pipe for writing waits for a reader: the game would hang before its first line.
  if (const auto type = std::filesystem::status(path, ec).type();
      type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) {
    std::cerr << "E cannot open log file " << path.string() << ": it is not a file\n";
    return false;
  }
  const std::uintmax_t existing = std::filesystem::file_size(path, ec);
  s.size = ec ? 0 : existing;
  errno = 0;
  s.file.open(path, std::ios::app | std::ios::binary);
  if (!s.file.is_open()) {
    // The stream keeps no reason of its own; the open underneath left it in errno.
    const int e = errno;
    std::cerr << "E cannot open log file " << path.string();
    if (e) std::cerr << ": " << std::strerror(e);
    std::cerr << '\n';
    return false;
  }
  if (maxBytes && s.size >= maxBytes) rotate(s);
  return true;
}

void closeFile() { state().file.close(); }
void setStderrLevel(LogLevel level) { state().stderrLevel = level; }
void startCapture() { state().capturing = true; }
void stopCapture() { state().capturing = false; }
const std::vector<std::string>& captured() { return state().lines; }
void clearCapture() { state().lines.clear(); }
bool capturedContains(std::string_view fragment) {
  for (const auto& l : state().lines)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace eng::log
