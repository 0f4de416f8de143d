// The background music: eight bars in C major at 120 beats a minute (16 s), a soft pad, a
// plucked arpeggio with an echo and a gentle bass. Every note and the echo wrap around the
// end of the buffer, so the file loops without a seam.
#include <cmath>

#include "sounds.h"

namespace synth {
namespace {

constexpr int kRate = 22050;
constexpr double kBeat = 0.5;  // seconds
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 8;
constexpr double kTwoPi = 6.283185307179586;

struct Chord {
  int pad[4];  // MIDI notes of the pad, voiced close to the chord before
  int arp[3];  // root, third, fifth for the arpeggio
  int bass;
};
// I - vi - IV - V, twice.
const Chord kChords[4] = {
    {{48, 55, 60, 64}, {72, 76, 79}, 36},  // C
    {{45, 52, 60, 64}, {69, 72, 76}, 33},  // Am
    {{41, 53, 60, 65}, {65, 69, 72}, 29},  // F
    {{43, 55, 59, 62}, {67, 71, 74}, 31},  // G
};
// Eighth notes of one bar as chord tones: 0..2 the triad, 3..5 the triad an octave up.
const int kArpPattern[2][8] = {{0, 1, 2, 3, 4, 3, 2, 1}, {0, 2, 3, 5, 4, 3, 1, 2}};

// A warm pad note: a few soft harmonics on two slightly detuned voices, slow swell and fade.
Samples padNote(double hz, double seconds) {
  const double release = 0.8;
  Samples out(static_cast<std::size_t>((seconds + release) * kRate));
  const double levels[4] = {1.0, 0.32, 0.12, 0.05};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (int k = 0; k < 4; ++k)
      v += levels[k] * (std::sin(kTwoPi * hz * (k + 1) * 1.0015 * t) + std::sin(kTwoPi * hz * (k + 1) * 0.9985 * t));
    double env = std::min(1.0, t / 0.45);
    if (t > seconds) env *= std::exp(-(t - seconds) / 0.25);
    out[i] = static_cast<float>(0.5 * v * env);
  }
  fadeOut(out, kRate, 0.05);
  return out;
}

Samples sineNote(double hz, double seconds, double attack, double tau) {
  Samples out(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    out[i] = static_cast<float>(attackDecay(t, attack, tau) *
                                (std::sin(kTwoPi * hz * t) + 0.2 * std::sin(kTwoPi * 2 * hz * t)));
  }
  fadeOut(out, kRate, 0.05);
  return out;
}

// A dotted-eighth echo run twice round the loop, so the tail from the end feeds the start.
Samples echoLoop(const Samples& dry, double delaySeconds, double feedback, double cutoffHz) {
  const std::size_t n = dry.size();
  const auto d = static_cast<std::size_t>(delaySeconds * kRate);
  Samples wet(n, 0.0f);
  OnePole tone(cutoffHz, kRate);
  for (std::size_t pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < n; ++i) {
      const double back = wet[(i + n - d) % n];
      wet[i] = static_cast<float>(tone.lowpass(dry[(i + n - d) % n] + feedback * back));
    }
  return wet;
}

}  // namespace

Sound music() {
  const auto length = static_cast<std::size_t>(kBars * kBar * kRate);
  Samples pad(length, 0.0f), arp(length, 0.0f), bass(length, 0.0f);
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = kChords[(bar / 2) % 4];
    const auto barStart = static_cast<std::size_t>(bar * kBar * kRate);
    if (bar % 2 == 0)
      for (int note : chord.pad) mix(pad, padNote(noteHz(note), 2 * kBar - 0.3), barStart, 0.16, true);
    // Bass on beats 1 and 3.
    for (int half = 0; half < 2; ++half)
      mix(bass, sineNote(noteHz(chord.bass + 12), 2 * kBeat + 0.4, 0.015, 0.45),
          barStart + static_cast<std::size_t>(half * 2 * kBeat * kRate), 0.5, true);
    const int* pattern = kArpPattern[bar % 2];
    for (int step = 0; step < 8; ++step) {
      const int tone = pattern[step];
      const int midi = chord.arp[tone % 3] + 12 * (tone / 3);
      const double accent = step % 2 == 0 ? 1.0 : 0.7;
      mix(arp, pluck(noteHz(midi), 1.2, kRate, 3.5, 6, 1.6),
          barStart + static_cast<std::size_t>(step * kBeat / 2 * kRate), 0.3 * accent, true);
    }
  }
  const Samples echo = echoLoop(arp, 0.75 * kBeat, 0.35, 2500);
  Samples out(length, 0.0f);
  // Pad, arpeggio and its echo, bass, and a gentle top cut so nothing is bright or harsh.
  OnePole smooth(5000, kRate);
  for (int pass = 0; pass < 2; ++pass)  // second pass: the filter starts from the loop's own end
    for (std::size_t i = 0; i < length; ++i) {
      const double v = pad[i] + arp[i] + 0.45 * echo[i] + bass[i];
      out[i] = static_cast<float>(smooth.lowpass(v));
    }
  normalise(out, -9.0);
  return {"music.wav", kRate, std::move(out)};
}

}  // namespace synth
