// Building blocks of the synthesiser.
#include "game/audio/synth/dsp.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {
// Makes tones as float buffers and finishes them for output. pluck and bell turn their harmonics
// or partials into a list of damped sines, render it with addDampedSines and fade both ends. mix
// layers one buffer into another, normalise sets the peak level and toPcm16 converts to integers.
constexpr double kTwoPi = 6.283185307179586;
}

// Twelve notes double the frequency: 81 gives 440 * 2 = 880 Hz and 57 gives 220 Hz.
double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

Rng::Rng(std::uint64_t seed) : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}

std::uint32_t Rng::next() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
  const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask matters when rot is 0: the left shift becomes 0, where a shift by 32 would be
  // undefined.
  return (shifted >> rot) | (shifted << ((32u - rot) & 31u));
}

double Rng::uniform() { return next() / 4294967296.0; }

double attackDecay(double t, double attack, double tau) {
  if (t < 0) return 0;
  // With an attack of 0 this branch is not reached, so nothing divides by zero.
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

// The step is a rotation by one sample's angle, scaled by one sample's decay; next() multiplies
// the current value by it.
Phasor::Phasor(double hz, int rate, double decayPerSecond) {
  const double shrink = std::exp(-decayPerSecond / rate);
  stepRe_ = shrink * std::cos(kTwoPi * hz / rate);
  stepIm_ = shrink * std::sin(kTwoPi * hz / rate);
}

void addDampedSines(Samples& out, const std::vector<DampedSine>& sines, int rate) {
  // Ten sines take two passes over out, one of eight and one of two.
  constexpr std::size_t kAtOnce = 8;
  for (std::size_t first = 0; first < sines.size(); first += kAtOnce) {
    const std::size_t n = std::min(kAtOnce, sines.size() - first);
    // Phasor has no default constructor, so the array starts with placeholders and the first n are
    // replaced below.
    Phasor p[kAtOnce] = {Phasor(0, rate), Phasor(0, rate), Phasor(0, rate), Phasor(0, rate),
                         Phasor(0, rate), Phasor(0, rate), Phasor(0, rate), Phasor(0, rate)};
    double level[kAtOnce] = {};
    for (std::size_t k = 0; k < n; ++k) {
      const DampedSine& d = sines[first + k];
      p[k] = Phasor(d.hz, rate, d.decayPerSecond);
      level[k] = d.level;
    }
    for (float& v : out) {
      double sum = 0;
      for (std::size_t k = 0; k < n; ++k) {
        sum += level[k] * p[k].sin();
        p[k].next();
      }
      v += static_cast<float>(sum);
    }
  }
}

Samples pluck(double hz, double seconds, int rate, double decay, int partials, double tilt) {
  Samples out(static_cast<std::size_t>(seconds * rate));
  const double nyquist = rate * 0.45;
  std::vector<DampedSine> harmonics;
  for (int k = 1; k <= partials; ++k) {
    const double f = hz * k;
    // Frequencies rise with k, so the first one too high ends the list. At 44100 Hz the limit is
    // 19845 Hz, below the half rate where tones would alias.
    if (f >= nyquist) break;
    const double rateK = decay * (1.0 + 0.6 * (k - 1));  // upper harmonics fade first, as on a string
    harmonics.push_back({f, 1.0 / std::pow(k, tilt), rateK});
  }
  addDampedSines(out, harmonics, rate);
  // A few milliseconds of attack keep the pluck soft; the cut-off end must not click.
  fadeIn(out, rate, 0.004);
  fadeOut(out, rate, 0.03);
  return out;
}

Samples bell(double hz, const std::vector<Partial>& partials, double seconds, int rate) {
  Samples out(static_cast<std::size_t>(seconds * rate));
  std::vector<DampedSine> sines;
  for (const Partial& p : partials) {
    const double f = hz * p.ratio;
    // Partials may come in any order, so a high one is skipped without ending the loop. tau must
    // not be 0.
    if (f < rate * 0.45) sines.push_back({f, p.level, 1.0 / p.tau});
  }
  addDampedSines(out, sines, rate);
  fadeIn(out, rate, 0.0015);
  // A 0.08 s bell fades over 0.02 s, so the fade never takes more than a quarter of the sound.
  fadeOut(out, rate, std::min(0.03, seconds / 4));
  return out;
}

OnePole::OnePole(double cutoffHz, int rate) : a(1.0 - std::exp(-kTwoPi * cutoffHz / rate)) {}

void mix(Samples& out, const Samples& in, std::size_t at, double gain, bool wrap) {
  if (out.empty()) return;
  for (std::size_t i = 0; i < in.size(); ++i) {
    std::size_t j = at + i;
    if (j >= out.size()) {
      if (!wrap) break;
      // With 100 samples in out and at = 90, in[15] lands on 5; the modulo also covers an input
      // longer than out.
      j %= out.size();
    }
    out[j] += static_cast<float>(in[i] * gain);
  }
}

void fadeIn(Samples& s, int rate, double seconds) {
  const std::size_t n = std::min(s.size(), static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < n; ++i) s[i] *= static_cast<float>(static_cast<double>(i) / n);
}

void fadeOut(Samples& s, int rate, double seconds) {
  const std::size_t n = std::min(s.size(), static_cast<std::size_t>(seconds * rate));
  // Runs backwards from the last sample, which is multiplied by 0.
  for (std::size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / n);
}

double peak(const Samples& s) {
  double p = 0;
  for (float v : s) p = std::max(p, static_cast<double>(std::fabs(v)));
  return p;
}

void normalise(Samples& s, double dBFS) {
  const double p = peak(s);
  // Silence has no peak to scale from and would divide by zero.
  if (p <= 0) return;
  const double g = std::pow(10.0, dBFS / 20.0) / p;
  for (float& v : s) v = static_cast<float>(v * g);
}

// Clamping comes before scaling, so 1.2 gives 32767 and does not overflow; -1 gives -32767.
std::vector<std::int16_t> toPcm16(const Samples& s) {
  std::vector<std::int16_t> out(s.size());
  for (std::size_t i = 0; i < s.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(static_cast<double>(s[i]), -1.0, 1.0) * 32767.0));
  return out;
}

}  // namespace synth
