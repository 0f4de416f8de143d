// Frame time: scaled and unscaled seconds, the global time scale and the fixed physics step.
#pragma once
#include <cstdint>

namespace eng {

struct Time {
  float deltaTime = 0;          // scaled seconds of this frame
  float unscaledDeltaTime = 0;  // real seconds of this frame
  float timeScale = 1;          // 0 pauses fixed steps, updates' time, waits and tweens
  float fixedDeltaTime = 1.0f / 60.0f;
  double time = 0;          // scaled seconds since start
  double unscaledTime = 0;  // real seconds since start
  std::uint64_t frameCount = 0;
  int targetFrameRate = 60;
  bool applicationPaused = false;  // someone holds the pause (World::holdPause): game time stands still
};

}  // namespace eng
