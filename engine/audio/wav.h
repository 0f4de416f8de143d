// WAV decoding: 16-bit PCM RIFF/WAVE (plain or extensible), mono or stereo, from memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng::wav {

struct Pcm16 {
  int sampleRate = 0;                 // frames per second (Hz)
  int channels = 0;                   // 1 or 2
  std::vector<std::int16_t> samples;  // interleaved
};

// Decodes `size` bytes. Returns an empty string on success, otherwise what is wrong
// ("no 'data' chunk", "8 bits per sample, only 16-bit PCM is supported", ...).
std::string decode(const std::uint8_t* data, std::size_t size, Pcm16& out);

}  // namespace eng::wav
