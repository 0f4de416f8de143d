// Log sinks: file, standard error and the test capture.
#include "engine/core/log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace eng::log {
namespace {
struct State {
  std::ofstream file;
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
}  // namespace

void write(LogLevel level, std::string_view text) {
  State& s = state();
  if (s.file.is_open()) {
    s.file << prefix(level) << text << '\n';
    s.file.flush();
  }
  if (level >= s.stderrLevel) {
    std::cerr << prefix(level) << text << '\n';
  }
  if (s.capturing) s.lines.emplace_back(text);
}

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

bool openFile(const std::filesystem::path& path) {
  State& s = state();
  s.file.close();
  s.file.clear();
  s.file.open(path, std::ios::app | std::ios::binary);
  if (!s.file.is_open()) {
    std::cerr << "E cannot open log file " << path.string() << '\n';
    return false;
  }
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
