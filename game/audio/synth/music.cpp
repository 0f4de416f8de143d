// The background music: eight bars in C major at 120 beats a minute (16 s), a soft pad, a
// plucked arpeggio with an echo and a gentle bass. Every note and the echo wrap around the
// end of the buffer, so the clip loops without a seam. One step is a pad note, a bar of
// arpeggio, a chord's bass or the final mix: a few milliseconds each.
#include <cmath>
#include <map>
#include <memory>

#include "game/audio/synth/sounds.h"

namespace synth {
namespace {

constexpr int kRate = 22050;
constexpr double kBeat = 0.5;  // seconds
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 8;
constexpr auto kLength = static_cast<std::size_t>(kBars * kBar * kRate);

struct Chord {
  int pad[4];  // MIDI notes of the pad, voiced close to the chord before
  int arp[3];  // root, third, fifth for the arpeggio
  int bass;
};
// I - vi - IV - V, each held two bars.
const Chord kChords[4] = {
    {{48, 55, 60, 64}, {72, 76, 79}, 36},  // C
    {{45, 52, 60, 64}, {69, 72, 76}, 33},  // Am
    {{41, 53, 60, 65}, {65, 69, 72}, 29},  // F
    {{43, 55, 59, 62}, {67, 71, 74}, 31},  // G
};
// Eighth notes of one bar as chord tones: 0..2 the triad, 3..5 the triad an octave up.
const int kArpPattern[2][8] = {{0, 1, 2, 3, 4, 3, 2, 1}, {0, 2, 3, 5, 4, 3, 1, 2}};

std::size_t barStart(int bar) { return static_cast<std::size_t>(bar * kBar * kRate); }

// A warm pad note: four soft harmonics on two slightly detuned voices, slow swell and fade.
// The harmonics come from each voice's fundamental by the Chebyshev recurrence
// sin((k+1)x) = 2 cos(x) sin(kx) - sin((k-1)x).
Samples padNote(double hz, double seconds) {
  const double release = 0.8;
  Samples out(static_cast<std::size_t>((seconds + release) * kRate));
  const double levels[4] = {1.0, 0.32, 0.12, 0.05};
  Phasor voices[2] = {Phasor(hz * 1.0015, kRate), Phasor(hz * 0.9985, kRate)};
  const auto held = static_cast<std::size_t>(seconds * kRate);
  const double fall = std::exp(-1.0 / (0.25 * kRate));
  double releaseGain = 1;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double v = 0;
    for (Phasor& p : voices) {
      const double s1 = p.sin(), twoCos = 2 * p.cos();
      const double s2 = twoCos * s1, s3 = twoCos * s2 - s1, s4 = twoCos * s3 - s2;
      v += levels[0] * s1 + levels[1] * s2 + levels[2] * s3 + levels[3] * s4;
      p.next();
    }
    const double t = static_cast<double>(i) / kRate;
    if (i > held) releaseGain *= fall;
    out[i] = static_cast<float>(0.5 * v * std::min(1.0, t / 0.45) * releaseGain);
  }
  fadeOut(out, kRate, 0.05);
  return out;
}

// A sine and its octave, rising over `attack` seconds and then dying with time constant `tau`.
Samples sineNote(double hz, double seconds, double attack, double tau) {
  Samples out(static_cast<std::size_t>(seconds * kRate));
  Phasor p(hz, kRate);
  const auto rise = static_cast<std::size_t>(attack * kRate);
  const double fall = std::exp(-1.0 / (tau * kRate));
  double env = 1;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i < rise)
      env = static_cast<double>(i) / kRate / attack;
    else
      env = i == rise ? 1.0 : env * fall;
    out[i] = static_cast<float>(env * (p.sin() + 0.2 * 2 * p.sin() * p.cos()));
    p.next();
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
    for (std::size_t i = 0, from = n - d; i < n; ++i, from = from + 1 == n ? 0 : from + 1)
      wet[i] = static_cast<float>(tone.lowpass(dry[from] + feedback * wet[from]));
  return wet;
}

// What the steps build up; made by the first step, so a plan that never runs costs nothing.
struct Tracks {
  Samples pad, arp, bass, echo;
  Tracks& ready() {
    if (pad.empty()) pad = arp = bass = Samples(kLength, 0.0f);
    return *this;
  }
  std::map<int, Samples> plucks;  // by MIDI note: the arpeggio repeats its notes
};

}  // namespace

SoundPlan music() {
  SoundPlan plan{"music", kRate, kLength, {}};
  auto tracks = std::make_shared<Tracks>();
  for (int chord = 0; chord < 4; ++chord) {
    const Chord& c = kChords[chord];
    const int first = 2 * chord;  // each chord holds two bars
    for (int note : c.pad)
      plan.steps.push_back([tracks, note, first](Samples&) {
        mix(tracks->ready().pad, padNote(noteHz(note), 2 * kBar - 0.3), barStart(first), 0.16, true);
      });
    // Bass on beats 1 and 3 of both bars.
    plan.steps.push_back([tracks, bass = c.bass, first](Samples&) {
      const Samples note = sineNote(noteHz(bass + 12), 2 * kBeat + 0.4, 0.015, 0.45);
      for (int bar = first; bar < first + 2; ++bar)
        for (int half = 0; half < 2; ++half)
          mix(tracks->ready().bass, note, barStart(bar) + static_cast<std::size_t>(half * 2 * kBeat * kRate), 0.5,
              true);
    });
  }
  for (int bar = 0; bar < kBars; ++bar)
    plan.steps.push_back([tracks, bar](Samples&) {
      const Chord& chord = kChords[(bar / 2) % 4];
      const int* pattern = kArpPattern[bar % 2];
      for (int step = 0; step < 8; ++step) {
        const int tone = pattern[step];
        const int midi = chord.arp[tone % 3] + 12 * (tone / 3);
        auto [it, fresh] = tracks->plucks.try_emplace(midi);
        if (fresh) it->second = pluck(noteHz(midi), 1.2, kRate, 3.5, 6, 1.6);
        const double accent = step % 2 == 0 ? 1.0 : 0.7;
        mix(tracks->ready().arp, it->second, barStart(bar) + static_cast<std::size_t>(step * kBeat / 2 * kRate),
            0.3 * accent, true);
      }
    });
  plan.steps.push_back([tracks](Samples&) { tracks->echo = echoLoop(tracks->ready().arp, 0.75 * kBeat, 0.35, 2500); });
  plan.steps.push_back([tracks](Samples& out) {
    const Samples& echo = tracks->echo;
    tracks->ready();
    // Pad, arpeggio and its echo, bass, and a gentle top cut so nothing is bright or harsh.
    OnePole smooth(5000, kRate);
    for (int pass = 0; pass < 2; ++pass)  // second pass: the filter starts from the loop's own end
      for (std::size_t i = 0; i < kLength; ++i) {
        const double v = tracks->pad[i] + tracks->arp[i] + 0.45 * echo[i] + tracks->bass[i];
        out[i] = static_cast<float>(smooth.lowpass(v));
      }
    normalise(out, -9.0);
    // A plan runs once: its tracks are spent.
    tracks->pad = Samples();
    tracks->arp = Samples();
    tracks->bass = Samples();
    tracks->echo = Samples();
    tracks->plucks.clear();
  });
  return plan;
}

}  // namespace synth
