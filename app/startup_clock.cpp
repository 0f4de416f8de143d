// StartupClock: wall-clock stages and the log line.
#include "app/startup_clock.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/log.h"

namespace app {
namespace {
double nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

StartupClock& StartupClock::instance() {
  static StartupClock clock;
  return clock;
}

void StartupClock::start() {
  *this = StartupClock();
  startMs_ = lastMs_ = nowMs();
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
