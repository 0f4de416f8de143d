// SynthesisedSounds: the clips in the cache, and the steps that fill them.
#include "game/audio/synthesised_sounds.h"

#include <chrono>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "game/audio/sound_manager.h"
#include "game/audio/synth/sounds.h"
#include "game/fx/resource_cache.h"

namespace rf {
namespace {

struct Pending {
  synth::SoundPlan plan;
  std::shared_ptr<eng::AudioClip> clip;
  synth::Samples samples;
  std::size_t next = 0;  // the next step of the plan
};

struct State {
  std::vector<Pending> pending;  // in the order they are made; the short effects come first
  std::size_t current = 0;
  double startedMs = -1;  // wall clock of the first step, for the log line when all are made
};

State& state() {
  static State s;
  return s;
}

double nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Makes the samples from the second frame on: the first frame is drawn without waiting for them.
class SynthesisSystem : public eng::System {
 public:
  explicit SynthesisSystem(double budgetMs) : budgetMs_(budgetMs) {}
  void lateUpdate(eng::World& world, float, float) override {
    if (world.time().frameCount >= 2 && !SynthesisedSounds::Done()) SynthesisedSounds::Work(budgetMs_);
  }

 private:
  double budgetMs_;
};

}  // namespace

std::size_t SynthesisedSounds::Install(eng::World& world, const SynthesisedSoundsDesc& desc) {
  State& s = state();
  std::size_t installed = 0;
  for (synth::SoundPlan& plan : synth::allPlans()) {
    const std::string path = std::string(SoundManager::ResDir) + plan.name;
    if (!desc.replaceFiles && eng::resources::exists(path)) continue;
    auto clip = eng::AudioClip::deferred(plan.name, plan.rate, 1, plan.frames);
    if (!clip || !ResourceCache::Instance().Put(path, clip)) continue;
    ++installed;
    if (desc.makeSamples) s.pending.push_back({std::move(plan), std::move(clip), {}, 0});
  }
  if (!s.pending.empty() && !world.system<SynthesisSystem>())
    world.addSystem(std::make_unique<SynthesisSystem>(desc.budgetMs));
  return installed;
}

bool SynthesisedSounds::Work(double budgetMs) {
  State& s = state();
  const double start = nowMs();
  if (s.startedMs < 0) s.startedMs = start;
  while (s.current < s.pending.size()) {
    Pending& p = s.pending[s.current];
    if (p.next == 0) p.samples.assign(p.plan.frames, 0.0f);
    p.plan.steps[p.next++](p.samples);
    if (p.next == p.plan.steps.size()) {
      p.clip->fill(synth::toPcm16(p.samples));
      p.samples = {};
      p.plan = {};
      ++s.current;
    }
    if (nowMs() - start >= budgetMs) break;
  }
  if (!Done()) return false;
  if (!s.pending.empty()) {
    eng::log::info("sound: " + std::to_string(s.pending.size()) + " clips made in " +
                   std::to_string(static_cast<int>(nowMs() - s.startedMs)) + " ms");
    s.pending.clear();
    s.current = 0;
  }
  return true;
}

bool SynthesisedSounds::Done() { return state().current >= state().pending.size(); }

void SynthesisedSounds::ResetForTests() { state() = State(); }

}  // namespace rf
