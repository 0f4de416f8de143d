// Building blocks of the synthesiser: a seeded noise source, tones, envelopes, filters,
// mixing with wrap-around for seamless loops, fades, peak normalisation and 16-bit samples.
// Tones turn a phasor a sample at a time rather than calling sin and exp per sample: the game
// makes its sounds in the browser, where those calls are the whole cost.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

using Samples = std::vector<float>;  // mono, full scale is +-1

// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
double noteHz(double midi);

// Deterministic noise (PCG32), the same on every machine.
class Rng {
 public:
  explicit Rng(std::uint64_t seed);
  std::uint32_t next();
  double uniform();  // [0, 1)
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  double bipolar() { return 2 * uniform() - 1; }  // [-1, 1)

 private:
  std::uint64_t state_;
};

// Linear rise over `attack` seconds, then an exponential fall with time constant `tau` seconds.
double attackDecay(double t, double attack, double tau);

// sin and cos of 2*pi*hz*t for t = i/rate, i = 0, 1, 2, ...: each next() turns one sample on.
// `decayPerSecond` shrinks the amplitude as e^(-decayPerSecond * t).
class Phasor {
 public:
  Phasor(double hz, int rate, double decayPerSecond = 0);
  double sin() const { return im_; }
  double cos() const { return re_; }
  void next() {
    const double re = re_ * stepRe_ - im_ * stepIm_;
    im_ = re_ * stepIm_ + im_ * stepRe_;
    re_ = re;
  }

 private:
  double re_ = 1, im_ = 0;
  double stepRe_, stepIm_;
};

// A dying sine: level * e^(-decayPerSecond * t) * sin(2*pi*hz*t).
struct DampedSine {
  double hz, level, decayPerSecond;
};
// Adds the sum of `sines` to every sample of `out`, t = 0 at its start. All turn in one loop: the
// phasors do not wait on each other.
void addDampedSines(Samples& out, const std::vector<DampedSine>& sines, int rate);

// A plucked string: harmonics 1..`partials` with amplitudes falling as 1/k^tilt, each
// dying faster than the one below. `seconds` long, at `rate` Hz.
Samples pluck(double hz, double seconds, int rate, double decay, int partials = 8, double tilt = 1.4);

// A bell or chime: a set of partials (ratios to `hz`), each with its own level and decay.
struct Partial {
  double ratio;
  double level;
  double tau;  // seconds
};
Samples bell(double hz, const std::vector<Partial>& partials, double seconds, int rate);

struct OnePole {
  double a = 0, z = 0;
  OnePole(double cutoffHz, int rate);
  double lowpass(double x) { return z += a * (x - z); }
  double highpass(double x) { return x - lowpass(x); }
};

// Adds `in` * gain into `out` from sample `at`; with `wrap`, what runs past the end continues
// at the start, so the result loops without a seam.
void mix(Samples& out, const Samples& in, std::size_t at, double gain, bool wrap = false);
void fadeIn(Samples& s, int rate, double seconds);
void fadeOut(Samples& s, int rate, double seconds);
// Scales so the largest magnitude sits at `dBFS` (negative).
void normalise(Samples& s, double dBFS);
double peak(const Samples& s);

// 16-bit samples, clamped to full scale and rounded: what a WAV file and a clip hold.
std::vector<std::int16_t> toPcm16(const Samples& s);

}  // namespace synth
