// Whole-game benchmarks, headless: simulated frames per wall-second with the bot playing,
// heap allocations and disk syncs per frame while a level runs, the cost of building a level,
// and a scene of 500 objects built and destroyed.
//
// A frame of a running level must not allocate (operator new or malloc) nor sync the disk.
// BM_AllocationsPerFrame lists every frame that allocated, and the program then exits with
// status 1, as it does after any disk sync in such a frame. Set RF_ALLOC_TRACE=1 to also print a
// backtrace of each such allocation (resolve the `exe(+0x...)` offsets with addr2line -Cfe).
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "engine/audio/audio.h"
#include "engine/resources/resources.h"
#include "engine/storage/sqlite_store.h"
#include "engine/storage/store.h"
#include "game/data/player_data.h"
#include "game/play/game_play.h"
#include "game/scenes/default_hooks.h"
#include "game/scenes/game_reset.h"
#include "game/scenes/game_setup.h"
#include "game/scenes/scene_data.h"
#include "game/ui/game_view.h"
#include "tests/support/alloc_probe/alloc_probe.h"

namespace {
// Disk syncs the process asks for: SQLite's fsync and fdatasync calls come here.
std::atomic<long long> g_syncs{0};
}  // namespace

extern "C" int fsync(int fd) {
  ++g_syncs;
  return static_cast<int>(syscall(SYS_fsync, fd));
}
extern "C" int fdatasync(int fd) {
  ++g_syncs;
  return static_cast<int>(syscall(SYS_fdatasync, fd));
}

namespace {

// Set by the allocation benchmark; main() turns them into the exit status.
long long g_allocatingFrames = 0;
long long g_syncsInPlay = 0;

// A temporary data folder, gone with the benchmark that used it. In memory where the system
// offers it (/dev/shm): the store's work is measured, not the disk's flush of each write.
struct TempFolder {
  TempFolder() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "ringfall-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("bench: mkdtemp");
      std::abort();
    }
    path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

struct Game {
  // `rings`: the tower's height instead of the scene's, when not 0.
  explicit Game(int rings = 0) {
    // A fresh install each time, so every benchmark plays from the first level whatever ran
    // before it; saved in the store the desktop game ships with, so its writes are measured.
    std::string storeError;
    auto store = eng::SqliteStore::openInFolder(folder.path, &storeError);
    if (!store) {
      std::fprintf(stderr, "bench: no store: %s\n", storeError.c_str());
      std::abort();
    }
    eng::installStore(std::move(store));
    rf::ResetGameState();
    eng::resources::setAssetRoot(RF_BENCH_ASSETS);
    std::string error;
    if (!rf::LoadGameData(&error) || !rf::SetUpWorld(world, rf::DefaultPlaySceneHooks(), &error)) {
      std::fprintf(stderr, "bench set-up failed: %s\n", error.c_str());
      std::abort();
    }
    if (rings > 0) rf::EditLoadedSceneData().level.tier = rings;
    world.random().reseed(1);
    rf::InstallGameServices(world, {});
    eng::installAudioBackend(eng::createAudioBackend(true));
    world.loadSceneNow("Level");
  }
  TempFolder folder;  // removed after the world, whose teardown may still save
  eng::World world;
};

// Arg: the tower's height (0: the scene's).
void BM_AutoplayFrames(benchmark::State& state) {
  Game game(static_cast<int>(state.range(0)));
  app::AutoplayBot bot(game.world);
  for (auto _ : state) {
    bot.beforeFrame();
    game.world.frame(1.0f / 60.0f);
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayFrames)->ArgName("rings")->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// CPU seconds of this thread: what a frame costs, without the time a shared machine gives to
// others meanwhile.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Frames per second with a 1,000-ring tower against the shipped 24 (goal: ratio_1000_to_24
// >= 0.8). One world at a time, so the two take turns: each round plays a fresh game of each
// height for a block of frames, the bot at work, after the level's first touch. Frames of play
// only: a frame that loads the next level and the new level's first are left out, as the
// short tower would otherwise be charged for the levels it gets through.
void BM_AutoplayFramesRatio(benchmark::State& state) {
  constexpr int kWarm = 240, kFrames = 1500;
  std::vector<double> fps[2];
  bool tallFirst = false;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      const int which = (k == 0) == tallFirst ? 1 : 0;
      Game game(which == 1 ? 1000 : 24);
      app::AutoplayBot bot(game.world);
      for (int i = 0; i < kWarm; ++i) {
        bot.beforeFrame();
        game.world.frame(1.0f / 60.0f);
      }
      double busy = 0;  // the game's frames only, not the bot's look at the screen
      int played = 0, settled = game.world.scenesLoaded();
      for (int i = 0; i < kFrames; ++i) {
        bot.beforeFrame();
        const int scene = game.world.scenesLoaded();
        const double t0 = ThreadSeconds();
        game.world.frame(1.0f / 60.0f);
        const double s = ThreadSeconds() - t0;
        const bool fresh = scene != settled || game.world.scenesLoaded() != scene;
        settled = scene;
        if (fresh) continue;
        busy += s;
        ++played;
      }
      fps[which].push_back(played / busy);
    }
    tallFirst = !tallFirst;
  }
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const double small = median(fps[0]), tall = median(fps[1]);
  state.counters["fps_24"] = small;
  state.counters["fps_1000"] = tall;
  state.counters["ratio_1000_to_24"] = tall / small;
}
BENCHMARK(BM_AutoplayFramesRatio)->Unit(benchmark::kMillisecond)->Iterations(7);

struct AllocatingFrame {
  long long frame;
  long long allocations;
  int level;
  bool reward;
};

// Heap allocations of any kind (operator new and malloc, so SQLite's too) and disk syncs inside
// the game's frame while a level runs, over enough frames for the bot to win a couple of dozen
// levels (ring passes, breaks, coins, combos, deaths, revives, reward levels, and the store's
// commits a second after each change). Not counted: the bot's own work, the frame that loads
// the next scene and the new scene's first frame, in which the level controller starts and
// builds the tower; the syncs of those frames (a won level's commit) are listed apart.
void BM_AllocationsPerFrame(benchmark::State& state) {
  Game game;
  app::AutoplayBot bot(game.world);
  for (int i = 0; i < 240; ++i) {  // into the level, past its first touch
    bot.beforeFrame();
    game.world.frame(1.0f / 60.0f);
  }
  std::vector<AllocatingFrame> allocating;
  allocating.reserve(1024);
  long long frames = 0, allocations = 0, worst = 0, frame = 0, allocatingFrames = 0;
  int settledScene = game.world.scenesLoaded();
  long long shopFrames = 0, shopAllocations = 0;
  long long syncsInPlay = 0, levelChanges = 0, syncsAtLevelChanges = 0, worstLevelChange = 0;
  for (auto _ : state) {
    bot.beforeFrame();
    ++frame;
    // The shop and the rate prompt open from the start screen, before the level's first touch:
    // a skin bought there builds its ball, the prompt's store link leaves for the store page.
    // Those frames are listed apart and do not count against play.
    bool inShop = false;
    if (rf::GamePlay* gp = rf::GamePlay::Instance; gp && gp->GetGameView())
      inShop = gp->GetGameView()->IsOpen(rf::GameView::Screen::Shop) ||
               gp->GetGameView()->IsOpen(rf::GameView::Screen::RatePrompt);
    const int scene = game.world.scenesLoaded();
    const bool fresh = scene != settledScene;
    settledScene = scene;
    long long n = 0;
    const long long syncsBefore = g_syncs.load();
    {
      probe::AllocProbe probe(probe::Count::NewAndMalloc);
      game.world.frame(1.0f / 60.0f);
      n = static_cast<long long>(probe.count());
    }
    const long long syncs = g_syncs.load() - syncsBefore;
    if (fresh || game.world.scenesLoaded() != scene) {
      ++levelChanges;
      syncsAtLevelChanges += syncs;
      worstLevelChange = std::max(worstLevelChange, syncs);
      continue;
    }
    if (!inShop) syncsInPlay += syncs;
    if (inShop) {
      ++shopFrames;
      shopAllocations += n;
      continue;
    }
    ++frames;
    if (n == 0) continue;
    allocations += n;
    ++allocatingFrames;
    worst = std::max(worst, n);
    const bool reward = rf::GamePlay::Instance && rf::GamePlay::Instance->Data().m_Reward;
    if (allocating.size() < allocating.capacity())
      allocating.push_back({frame, n, rf::PlayerData::Instance().GetCurrentLevel() + 1, reward});
    if (probe::tracing()) {
      std::fprintf(stderr, "frame %lld: %lld allocations; the first ones from:\n", frame, n);
      for (int t = 0; t < probe::tracesKept(); ++t) {
        const probe::Trace& trace = probe::trace(t);
        std::fprintf(stderr, "  -- %zu bytes\n", trace.size);
        if (trace.depth > 2) backtrace_symbols_fd(trace.frames + 2, trace.depth - 2, STDERR_FILENO);  // past the probe
      }
    }
  }
  g_allocatingFrames = allocatingFrames;
  g_syncsInPlay = syncsInPlay;
  state.counters["level_frames"] = static_cast<double>(frames);
  state.counters["syncs_in_level_frames"] = static_cast<double>(syncsInPlay);
  // A level change is two frames: the one that ends the level (its commit) and the new first.
  state.counters["level_change_frames"] = static_cast<double>(levelChanges);
  state.counters["syncs_at_level_changes"] = static_cast<double>(syncsAtLevelChanges);
  state.counters["worst_level_change_syncs"] = static_cast<double>(worstLevelChange);
  if (syncsInPlay > 0)
    std::fprintf(stderr, "\n%lld disk syncs inside frames of a running level (expected none)\n", syncsInPlay);
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  state.counters["frames_with_allocs"] = static_cast<double>(allocatingFrames);
  state.counters["frames_without_alloc_pct"] =
      frames ? 100.0 * static_cast<double>(frames - allocatingFrames) / static_cast<double>(frames) : 100.0;
  state.counters["worst_frame_allocs"] = static_cast<double>(worst);
  state.counters["shop_frames"] = static_cast<double>(shopFrames);
  state.counters["shop_allocs"] = static_cast<double>(shopAllocations);
  if (allocatingFrames == 0) return;
  std::fprintf(stderr, "\n%lld of %lld frames of a running level allocated (%lld allocations, worst frame %lld):\n",
               allocatingFrames, frames, allocations, worst);
  constexpr std::size_t kListed = 40;
  for (std::size_t i = 0; i < allocating.size() && i < kListed; ++i)
    std::fprintf(stderr, "  frame %lld, %s level %d: %lld allocations\n", allocating[i].frame,
                 allocating[i].reward ? "reward" : "normal", allocating[i].level, allocating[i].allocations);
  if (allocatingFrames > static_cast<long long>(kListed))
    std::fprintf(stderr, "  ... and %lld more\n", allocatingFrames - static_cast<long long>(kListed));
  if (!probe::tracing()) std::fprintf(stderr, "  (RF_ALLOC_TRACE=1 prints where they come from)\n");
}
BENCHMARK(BM_AllocationsPerFrame)->Iterations(20000);

// A level from its scene load to its first frame drawn: the level controller builds the tower
// in that first frame. Headless, drawing is the world's render pass without a back-end.
// Arg: the tower's height (goal at 30 rings: <= 1 ms).
std::size_t BuildOneLevel(Game& game) {
  game.world.loadSceneNow("Level");
  game.world.frame(1.0f / 60.0f);
  game.world.render();
  return rf::GamePlay::Instance ? rf::GamePlay::Instance->GetTierList().size() : 0;
}
// The measured builds in a function of their own, so that `valgrind --tool=callgrind
// --toggle-collect='*MeasuredLevelBuild*'` counts the instructions of exactly these.
[[gnu::noinline]] std::size_t MeasuredLevelBuild(Game& game) { return BuildOneLevel(game); }

void BM_BuildLevel(benchmark::State& state) {
  Game game(static_cast<int>(state.range(0)));
  // The game's first level also loads what every level after it finds loaded (sounds, music).
  BuildOneLevel(game);
  std::size_t rings = 0;
  for (auto _ : state) rings = MeasuredLevelBuild(game);
  if (rings != static_cast<std::size_t>(state.range(0))) state.SkipWithError("the level built no tower of that height");
  state.counters["rings"] = static_cast<double>(rings);
}
BENCHMARK(BM_BuildLevel)->ArgName("rings")->Arg(30)->Arg(1000)->Unit(benchmark::kMillisecond);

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

int main(int argc, char** argv) {
  if (const char* trace = std::getenv("RF_ALLOC_TRACE"); trace && *trace && *trace != '0') probe::enableTracing();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!probe::countsMalloc()) std::fprintf(stderr, "game_bench: malloc is not counted in this build\n");
  if (g_syncsInPlay > 0) {
    std::fprintf(stderr, "game_bench: FAILED: %lld disk syncs inside frames of a running level\n", g_syncsInPlay);
    return 1;
  }
  if (g_allocatingFrames > 0) {
    std::fprintf(stderr, "game_bench: FAILED: %lld frames of a running level allocated on the heap\n",
                 g_allocatingFrames);
    return 1;
  }
  return 0;
}
