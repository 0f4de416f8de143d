// The game's sounds as recipes. Each is a plan of steps that add to its buffer, so a caller can
// stop between two steps (a frame's time is up) and go on later; its length is known before the
// first step runs.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "game/audio/synth/dsp.h"

namespace synth {

struct SoundPlan {
  std::string name;                                  // the clip's name, "hit plat"; its file is the name + ".wav"
  int rate = 0;                                      // Hz
  std::size_t frames = 0;                            // mono samples
  std::vector<std::function<void(Samples&)>> steps;  // run in order on `frames` zeros
};

SoundPlan music();     // calm looping tune, 16 s
SoundPlan hitPlat();   // soft bounce thud
SoundPlan hitGlass();  // glassy shatter
SoundPlan hitCoin();   // two-note coin ding
SoundPlan death();     // falling sad tone
SoundPlan win();       // rising fanfare

// Every sound of the game, the short effects first.
std::vector<SoundPlan> allPlans();

// Runs every step of `plan`.
Samples make(const SoundPlan& plan);

}  // namespace synth
