// Whole-game benchmarks, headless: simulated frames per wall-second with the bot playing,
// heap allocations per frame while a level runs, the cost of building a level, and a scene
// of 500 objects built and destroyed.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/autoplay_bot.h"
#include "engine/audio/audio.h"
#include "engine/resources/resources.h"
#include "engine/storage/memory_store.h"
#include "engine/storage/store.h"
#include "game/play/game_play.h"
#include "game/scenes/default_hooks.h"
#include "game/scenes/game_setup.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long long> g_allocations{0};
}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Game {
  Game() {
    eng::installStore(std::make_unique<eng::MemoryStore>());
    eng::resources::setAssetRoot(RF_BENCH_ASSETS);
    std::string error;
    if (!rf::LoadGameData(&error) || !rf::SetUpWorld(world, rf::DefaultPlaySceneHooks(), &error)) {
      std::fprintf(stderr, "bench set-up failed: %s\n", error.c_str());
      std::abort();
    }
    world.random().reseed(1);
    rf::InstallGameServices(world, {});
    eng::installAudioBackend(eng::createAudioBackend(true));
    world.loadSceneNow("Level");
  }
  eng::World world;
};

void BM_AutoplayFrames(benchmark::State& state) {
  Game game;
  app::AutoplayBot bot(game.world);
  for (auto _ : state) {
    bot.beforeFrame();
    game.world.frame(1.0f / 60.0f);
  }
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayFrames)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Allocations inside the game's frame while a level runs (the bot's own work and the frames
// that load the next scene are not counted). Frames where a ring breaks are counted too.
void BM_AllocationsPerFrame(benchmark::State& state) {
  Game game;
  app::AutoplayBot bot(game.world);
  for (int i = 0; i < 240; ++i) {  // into the level, past its first touch
    bot.beforeFrame();
    game.world.frame(1.0f / 60.0f);
  }
  long long frames = 0, allocations = 0, quietFrames = 0;
  for (auto _ : state) {
    bot.beforeFrame();
    const int scene = game.world.scenesLoaded();
    g_allocations = 0;
    g_counting = true;
    game.world.frame(1.0f / 60.0f);
    g_counting = false;
    if (game.world.scenesLoaded() != scene) continue;
    ++frames;
    allocations += g_allocations.load();
    quietFrames += g_allocations.load() == 0;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["frames_without_alloc_pct"] = 100.0 * static_cast<double>(quietFrames) / static_cast<double>(frames);
}
BENCHMARK(BM_AllocationsPerFrame)->Iterations(3000);

void BM_BuildLevel(benchmark::State& state) {
  Game game;
  for (auto _ : state) game.world.loadSceneNow("Level");
}
BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMillisecond);

struct Spin : eng::Component {
  float a = 0;
  void update(float dt) override { a += dt; }
};

void BM_Scene500Objects(benchmark::State& state) {
  eng::World world;
  for (auto _ : state) {
    eng::GameObject& root = world.createObject("root");
    for (int i = 0; i < 499; ++i) {
      eng::GameObject& o = world.createObject("o", &root.transform());
      o.addComponent<Spin>();
    }
    world.frame(1.0f / 60.0f);
    world.destroy(&root);
    world.flushDestroyed();
  }
}
BENCHMARK(BM_Scene500Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
