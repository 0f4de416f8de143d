// rf_synth OUTDIR: writes the game's sounds, made from nothing but arithmetic, as WAV files.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "game/audio/synth/sounds.h"
#include "wav_writer.h"

// Renders each sound plan in turn and writes it to the output folder under the plan's name,
// stopping at the first failure; files already written stay.
int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::fprintf(stderr,
                 "usage: rf_synth OUTDIR\n  writes music.wav, \"hit plat.wav\", \"hit glass.wav\", hit_coin.wav, "
                 "death.wav, Win.wav\n");
    // With two arguments only --help gets here, so it counts as success; a wrong count returns 2.
    return argc == 2 ? 0 : 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Tests the result rather than `ec`, so a folder that already existed passes.
  if (!std::filesystem::is_directory(dir)) {
    std::fprintf(stderr, "rf_synth: cannot create folder %s\n", dir.string().c_str());
    return 1;
  }
  for (const synth::SoundPlan& plan : synth::allPlans()) {
    const std::string why = synth::writeWav(dir / (plan.name + ".wav"), synth::make(plan), plan.rate);
    if (!why.empty()) {
      std::fprintf(stderr, "rf_synth: %s\n", why.c_str());
      return 1;
    }
  }
  return 0;
}
