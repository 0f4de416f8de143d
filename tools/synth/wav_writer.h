// Writes mono 16-bit PCM WAV files.
#pragma once
#include <filesystem>
#include <string>

#include "game/audio/synth/dsp.h"

namespace synth {

// Returns an empty string on success, else why the file could not be written.
std::string writeWav(const std::filesystem::path& path, const Samples& samples, int rate);

}  // namespace synth
