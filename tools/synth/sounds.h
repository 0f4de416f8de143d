// The game's sounds as recipes: each returns mono samples at its own rate.
#pragma once
#include <string>
#include <vector>

#include "dsp.h"

namespace synth {

struct Sound {
  std::string file;  // file name written in the output folder
  int rate;          // Hz
  Samples samples;
};

Sound music();     // calm looping tune, about 16 s
Sound hitPlat();   // soft bounce thud
Sound hitGlass();  // glassy shatter
Sound hitCoin();   // two-note coin ding
Sound death();     // falling sad tone
Sound win();       // rising fanfare

std::vector<Sound> allSounds();

}  // namespace synth
