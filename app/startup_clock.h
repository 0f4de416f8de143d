// Where start-up goes: run() marks the end of each stage, and the first frame ends the count
// with one log line ("start-up: first frame after 4.1 ms (store 0.6, ...)") that the start-up
// benchmark reads.
#pragma once

namespace app {

class StartupClock {
 public:
  static StartupClock& instance();
  // Starts the count (at the top of run()), from the process's start where the system tells
  // it: what came before run() is the first stage, "launch".
  void start();
  // Ends the stage that began at the previous mark; `stage` must outlive the clock.
  void mark(const char* stage);
  // Marks "first frame" (of it `drawMs` drawing, when known) and logs the line, the first time only.
  void firstFrameDone(double drawMs = -1);

 private:
  static constexpr int kMaxStages = 12;
  double startMs_ = 0, lastMs_ = 0;
  const char* stages_[kMaxStages] = {};
  double stageMs_[kMaxStages] = {};
  int count_ = 0;
  bool reported_ = false;
};

}  // namespace app
