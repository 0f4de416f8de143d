// The short effect sounds: bounce, glass break, coin, death and win. Each fades in and out
// over a few milliseconds so nothing clicks, and peaks at -3 dBFS. Each is one step.
#include <algorithm>
#include <cmath>

#include "game/audio/synth/sounds.h"

namespace synth {
namespace {

constexpr int kRate = 44100;
constexpr double kPeak = -3.0;  // dBFS
constexpr double kTwoPi = 6.283185307179586;

std::size_t frames(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

void finish(Samples& s, double fadeOutSeconds) {
  fadeIn(s, kRate, 0.002);
  fadeOut(s, kRate, fadeOutSeconds);
  normalise(s, kPeak);
}

SoundPlan oneStep(const char* name, double seconds, std::function<void(Samples&)> step) {
  SoundPlan plan{name, kRate, frames(seconds), {}};
  plan.steps.push_back(std::move(step));
  return plan;
}

// sin(3x) and sin(5x) from sin(x): odd harmonics without more sines.
double sin3(double s) { return s * (3 - 4 * s * s); }
double sin5(double s) { return s * (5 + s * s * (16 * s * s - 20)); }

}  // namespace

// A soft, round thud: a sine falling quickly from 320 Hz to 110 Hz with a hint of felt noise.
SoundPlan hitPlat() {
  return oneStep("hit plat", 0.12, [](Samples& s) {
    Rng rng(0x5eed0001);
    OnePole felt(900, kRate);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double hz = 110 + 210 * std::exp(-t / 0.018);
      phase += kTwoPi * hz / kRate;
      const double body = attackDecay(t, 0.003, 0.035) * (std::sin(phase) + 0.18 * std::sin(2 * phase));
      const double noise = felt.lowpass(rng.bipolar()) * attackDecay(t, 0.001, 0.006);
      s[i] = static_cast<float>(body + 0.6 * noise);
    }
    finish(s, 0.015);
  });
}

// Glass: a bright crack of filtered noise, then a handful of inharmonic shards ringing out.
SoundPlan hitGlass() {
  return oneStep("hit glass", 0.35, [](Samples& s) {
    Rng rng(0x5eed0002);
    OnePole air(2800, kRate);
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      s[i] = static_cast<float>(0.55 * air.highpass(rng.bipolar()) * attackDecay(t, 0.0008, 0.022));
    }
    const std::vector<Partial> shard = {
        {1.00, 1.00, 0.110}, {1.41, 0.70, 0.085}, {1.88, 0.55, 0.070}, {2.56, 0.40, 0.050}, {3.33, 0.25, 0.035}};
    for (int k = 0; k < 6; ++k) {
      const double at = k == 0 ? 0.0 : rng.range(0.004, 0.13);
      const double hz = rng.range(1700, 2900);
      const double level = k == 0 ? 0.5 : rng.range(0.18, 0.35);
      mix(s, bell(hz, shard, 0.35 - at, kRate), frames(at), level);
    }
    finish(s, 0.04);
  });
}

// The classic coin: B5 for a moment, then a ringing E6; odd harmonics give the shine.
SoundPlan hitCoin() {
  return oneStep("hit_coin", 0.25, [](Samples& s) {
    const double split = 0.07;
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double hz = t < split ? noteHz(83) : noteHz(88);
      phase += kTwoPi * hz / kRate;  // one running phase: the change of note is seamless
      const double s1 = std::sin(phase);
      const double tone = s1 + 0.28 * sin3(s1) + 0.1 * sin5(s1);
      // The second note swells a little over 4 ms rather than jumping, which would click.
      const double env =
          t < split ? 0.85 : std::min(1.0, 0.85 + (t - split) / 0.004 * 0.15) * std::exp(-(t - split) / 0.075);
      s[i] = static_cast<float>(tone * env);
    }
    finish(s, 0.02);
  });
}

// A soft falling tone, G4 down to G3, with a slow wobble and a closing fade.
SoundPlan death() {
  return oneStep("death", 0.7, [](Samples& s) {
    double phase = 0;
    const double g4 = noteHz(67);
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double u = t / 0.7;
      const double vibrato = 1 + 0.012 * u * std::sin(kTwoPi * 5.5 * t);
      const double hz = g4 * std::exp2(-u) * vibrato;  // an octave down over the sound
      phase += kTwoPi * hz / kRate;
      // Odd harmonics falling as 1/k^2: a mellow, hollow voice.
      const double s1 = std::sin(phase);
      const double tone = s1 + sin3(s1) / 9 + sin5(s1) / 25;
      const double env = std::min(1.0, t / 0.012) * (1 - 0.55 * u);
      s[i] = static_cast<float>(tone * env);
    }
    finish(s, 0.18);
  });
}

// Up the C major chord, C5 E5 G5 C6, the top held over the chord with a sparkle above.
SoundPlan win() {
  return oneStep("Win", 1.2, [](Samples& s) {
    const std::vector<Partial> brass = {
        {1, 1.0, 0.5}, {2, 0.5, 0.35}, {3, 0.3, 0.25}, {4, 0.15, 0.18}, {5, 0.08, 0.12}};
    const std::vector<Partial> sparkle = {{1, 1.0, 0.20}, {2.76, 0.4, 0.08}, {5.4, 0.2, 0.05}};
    const int climb[4] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) {
      const double at = 0.1 * k;
      mix(s, bell(noteHz(climb[k]), brass, 1.2 - at, kRate), frames(at), k == 3 ? 0.6 : 0.45);
    }
    for (int note : {72, 76, 79}) mix(s, bell(noteHz(note), brass, 0.9, kRate), frames(0.3), 0.22);
    mix(s, bell(noteHz(91), sparkle, 0.6, kRate), frames(0.45), 0.18);
    mix(s, bell(noteHz(96), sparkle, 0.5, kRate), frames(0.6), 0.14);
    finish(s, 0.12);
  });
}

std::vector<SoundPlan> allPlans() {
  std::vector<SoundPlan> all;
  all.push_back(hitPlat());
  all.push_back(hitGlass());
  all.push_back(hitCoin());
  all.push_back(death());
  all.push_back(win());
  all.push_back(music());
  return all;
}

Samples make(const SoundPlan& plan) {
  Samples out(plan.frames, 0.0f);
  for (const auto& step : plan.steps) step(out);
  return out;
}

}  // namespace synth
