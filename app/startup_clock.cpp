// StartupClock: wall-clock stages and the log line.
#include "app/startup_clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/log.h"

namespace app {
namespace {
double nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// How long the process has run since it was made (exec, loading its libraries, static
// initialisers, the command line): its CPU time plus the time its thread waited for a CPU. Time
// blocked on a disk is not in it. -1 where the system does not say.
double processAgeMs() {
#ifdef __linux__
  timespec cpu{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu) != 0) return -1;
  double ms = static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6;
  // Second field: nanoseconds spent runnable but not running.
  if (std::FILE* f = std::fopen("/proc/self/schedstat", "r")) {
    char text[96] = {};
    const std::size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    char* end = nullptr;
    std::strtoull(text, &end, 10);  // on-CPU time, counted above
    if (n > 0 && end != text) {
      char* after = nullptr;
      const unsigned long long waited = std::strtoull(end, &after, 10);
      if (after != end) ms += static_cast<double>(waited) / 1e6;
    }
  }
  return ms;
#else
  return -1;
#endif
}
}  // namespace

StartupClock& StartupClock::instance() {
  static StartupClock clock;
  return clock;
}

void StartupClock::start() {
  *this = StartupClock();
  const double age = processAgeMs();
  startMs_ = lastMs_ = nowMs();
  if (age >= 0) {
    startMs_ -= age;
    stages_[count_] = "launch";
    stageMs_[count_++] = age;
  }
}

void StartupClock::mark(const char* stage) {
  const double now = nowMs();
  if (count_ < kMaxStages) {
    stages_[count_] = stage;
    stageMs_[count_++] = now - lastMs_;
  }
  lastMs_ = now;
}

void StartupClock::firstFrameDone(double drawMs) {
  if (reported_) return;
  reported_ = true;
  mark("first frame");
  if (drawMs >= 0 && drawMs <= stageMs_[count_ - 1] && count_ < kMaxStages) {
    stageMs_[count_ - 1] -= drawMs;
    stages_[count_] = "drawing";
    stageMs_[count_++] = drawMs;
  }
  char number[32];
  std::snprintf(number, sizeof number, "%.2f", lastMs_ - startMs_);
  std::string line = std::string("start-up: first frame after ") + number + " ms (";
  for (int i = 0; i < count_; ++i) {
    std::snprintf(number, sizeof number, " %.2f", stageMs_[i]);
    line += (i ? ", " : "") + std::string(stages_[i]) + number;
  }
  eng::log::info(line + ")");
}

}  // namespace app
