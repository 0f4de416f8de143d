// Helpers of the audio suites.
#include "audio_test_util.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace rf_test {
namespace {
constexpr double kPi = 3.14159265358979323846;
}

std::shared_ptr<eng::AudioClip> tone(const std::string& name, double hz, double seconds, int rate, int channels,
                                     double level) {
  const auto frames = static_cast<std::size_t>(seconds * rate);
  // At 22050 Hz this is 110 frames. Without the fades the abrupt ends would click and spread
  // energy to frequencies the tests expect to be quiet.
  const auto fade = static_cast<std::size_t>(0.005 * rate);
  std::vector<std::int16_t> s(frames * channels);
  for (std::size_t i = 0; i < frames; ++i) {
    double env = 1;
    if (i < fade) env = static_cast<double>(i) / fade;
    // The fade-out wins where both fades overlap, in clips under 10 ms.
    if (frames - i < fade) env = static_cast<double>(frames - i) / fade;
    const auto v = static_cast<std::int16_t>(std::lround(level * env * 32767 * std::sin(2 * kPi * hz * i / rate)));
    // Every channel gets the same sample, so a stereo tone is centred.
    for (int c = 0; c < channels; ++c) s[i * channels + c] = v;
  }
  return eng::AudioClip::fromSamples(name, rate, channels, std::move(s));
}

double toneLevel(const std::vector<std::int16_t>& frames, int channels, int channel, int rate, double hz) {
  // Goertzel over the whole block.
  const std::size_t n = frames.size() / channels;
  // An empty block would otherwise divide by zero below.
  if (n == 0) return 0;
  const double w = 2 * kPi * hz / rate;
  const double coeff = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double s0 = frames[i * channels + channel] / 32768.0 + coeff * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
  // A sine of amplitude A gives a magnitude near A * n / 2 over n frames, so 2 / n brings A back.
  // Rounding can push the power slightly below zero, hence the clamp before the root.
  return 2 * std::sqrt(std::max(0.0, power)) / n;
}

int peakOf(const std::vector<std::int16_t>& samples) {
  int p = 0;
  // Widened to int first, as the magnitude of -32768 does not fit in 16 bits.
  for (std::int16_t v : samples) p = std::max(p, std::abs(static_cast<int>(v)));
  return p;
}

TempDir::TempDir() {
  std::random_device rd;
  // The process id and a random number keep test processes running side by side out of each
  // other's folders.
  path_ =
      std::filesystem::temp_directory_path() / ("rf_audio_" + std::to_string(::getpid()) + "_" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports a failure instead of throwing, which a destructor must not do.
  std::filesystem::remove_all(path_, ec);
}

ChildResult runChild(const std::string& scenario, const std::map<std::string, std::string>& env) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string cmd = "env RF_AUDIO_CHILD='" + scenario + "'";
  for (const auto& [k, v] : env) cmd += " " + k + "='" + v + "'";
  cmd += " '" + self + "' 2>/dev/null";
  ChildResult r;
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) return r;
  char buf[512];
  while (std::fgets(buf, sizeof buf, pipe)) r.output += buf;
  const int status = ::pclose(pipe);
  // A child ended by a signal has no exit code and is reported as -1, as is a pipe that could not
  // be opened.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace rf_test
