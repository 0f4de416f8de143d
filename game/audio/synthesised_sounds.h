// The game's sounds made in the process from their recipes (game/audio/synth), for a build that
// ships no sound files (the browser's) and for runs that only need the sounds' lengths
// (headless). Each becomes a deferred clip under "Audio/<name>" in the resource cache at once;
// its samples are made a step at a time after the first frame, within a budget per frame.
#pragma once
#include <cstddef>
#include <memory>

#include "engine/core/world.h"

namespace rf {

struct SynthesisedSoundsDesc {
  // Every recipe, even one with a file in the asset folder (otherwise only those without).
  bool replaceFiles = false;
  // Make the samples (a silent back-end needs only the lengths, and never gets them).
  bool makeSamples = true;
  double budgetMs = 4;  // wall time a frame may spend making samples (at least one step runs)
};

class SynthesisedSounds {
 public:
  // Puts the clips in the resource cache and, when they get samples, adds the system that makes
  // them to `world`. Returns how many clips it put there.
  static std::size_t Install(eng::World& world, const SynthesisedSoundsDesc& desc = {});
  // Runs steps for up to `budgetMs` of wall time (one step at least); true when every clip
  // installed has its samples.
  static bool Work(double budgetMs);
  static bool Done();
  static void ResetForTests();
};

}  // namespace rf
