// Helpers of the audio suites: tones made in code, a temporary folder, tone detection in
// rendered output, and running this test binary again as a child with its own OpenAL set-up.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace rf_test {

// A sine at `hz`, amplitude `level` (0..1 of full scale), with 5 ms fades.
std::shared_ptr<eng::AudioClip> tone(const std::string& name, double hz, double seconds, int rate = 22050,
                                     int channels = 1, double level = 0.5);

// Strength (amplitude, 0..1 of full scale) of `hz` in one channel of interleaved 16-bit frames.
double toneLevel(const std::vector<std::int16_t>& frames, int channels, int channel, int rate, double hz);
int peakOf(const std::vector<std::int16_t>& samples);

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

struct ChildResult {
  int exitCode = -1;
  std::string output;  // what the child printed on standard output
};
// Runs this executable again with RF_AUDIO_CHILD=`scenario` and `env` set; the child plays the
// scenario before any test starts (see child_scenarios.cpp) and exits.
ChildResult runChild(const std::string& scenario, const std::map<std::string, std::string>& env);

}  // namespace rf_test
