// Render cost under Xvfb at 1080x1920 (llvmpipe): a frame of the game's own level scene with a
// 40-ring tower (its templates, camera, light, theme and HUD, the ball bouncing, a particle
// burst) against an empty frame (clear and swap) in the same window and run. Two windows: as
// the game opens it (on a software rasteriser that means no multisampling) and with 4x
// multisampling forced. One more scene draws every ring piece whole, as a tower that does not
// leave out the faces nothing sees would. Prints the ratios; the goal is <= 1.5 for the window
// as shipped. RF_BENCH_SHOT=FILE.png saves the game frame for a look.
#include <benchmark/benchmark.h>
#include <GLFW/glfw3.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/platform/glfw/glfw_platform.h"
#include "engine/platform/glfw/virtual_display.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"
#include "engine/storage/memory_store.h"
#include "engine/storage/store.h"
#include "engine/ui/ui_system.h"
#include "game/audio/sound_manager.h"
#include "game/data/player_data.h"
#include "game/data/skin_manager.h"
#include "game/fx/pool_manager.h"
#include "game/fx/resource_cache.h"
#include "game/play/game_play.h"
#include "game/play/global.h"
#include "game/play/run_stats.h"
#include "game/scenes/default_hooks.h"
#include "game/scenes/game_setup.h"
#include "game/scenes/scene_data.h"
#include "game/services/ads_control.h"
#include "game/services/event_record.h"
#include "game/tower/platform_obj.h"

namespace {

enum Window { kShipped = 0, kForcedMsaa = 1 };
const char* const kWindowNames[] = {"as shipped", "4x MSAA forced"};
constexpr int kRings = 40;

struct Rig {
  std::unique_ptr<eng::World> world;
  std::unique_ptr<eng::GlfwPlatform> platform;
  std::unique_ptr<eng::World> empty;  // nothing in it: the clear and the swap
  eng::ParticleEmitter* burst = nullptr;
  eng::ui::UiSystem* hud = nullptr;
  int window = -1;
};

std::unique_ptr<eng::VirtualDisplay> display;
Rig rig;
struct Result {
  double wallMs = 0, cpuMs = 0;
};
std::map<int, Result> emptyBest, sceneBest, wholeBest;  // by window

// CPU milliseconds used so far by all threads of this process (llvmpipe's workers included).
double processCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
          static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3);
}

// CPU milliseconds of the calling thread: the GL calls, vertex work and binning of llvmpipe.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The game as it starts a level from a fresh install, with a taller tower.
bool buildGame(eng::World& w) {
  eng::installStore(std::make_unique<eng::MemoryStore>());
  rf::PlayerData::ResetForTests();
  rf::SkinManager::ResetForTests();
  rf::Global::ResetForTests();
  rf::RunStats::Reset();
  rf::PoolManager::ResetForTests();
  rf::ResourceCache::ResetForTests();
  rf::SoundManager::ResetForTests();
  rf::AdsControl::ResetForTests();
  rf::EventRecord::ResetForTests();
  rf::GamePlay::Instance = nullptr;
  eng::resources::setAssetRoot(RF_BENCH_ASSETS);
  std::string error;
  if (!rf::LoadGameData(&error) || !rf::SetUpWorld(w, rf::DefaultPlaySceneHooks(), &error)) {
    std::fprintf(stderr, "render_bench: game set-up failed: %s\n", error.c_str());
    return false;
  }
  rf::EditLoadedSceneData().level.tier = kRings;
  w.random().reseed(1);
  rf::InstallGameServices(w, {});
  eng::installAudioBackend(eng::createAudioBackend(true));
  if (!w.loadSceneNow("Level")) return false;
  w.frame(1.0f / 60.0f);
  // A finger down on the tower starts play (the start screen's texts give way to the play
  // HUD); held still, the ball keeps bouncing on the top ring.
  w.input().push({eng::PointerEvent::Type::Press, {540, 1500}});
  for (int i = 0; i < 30; ++i) w.frame(1.0f / 60.0f);
  // A burst like a ring's break, where the ball bounces.
  eng::GameObject& fx = w.createObject("Burst");
  fx.transform().setPosition({0, 0.1f, -1.286f});
  rig.burst = fx.addComponent<eng::ParticleEmitter>(eng::ParticleEmitterDesc{
      .capacity = 64, .coneAngle = 70, .speedMin = 1.2f, .speedMax = 2.4f, .gravity = {0, -6, 0}, .seed = 4});
  return rf::GamePlay::Instance && rf::GamePlay::Instance->m_tierList.size() == kRings;
}

// Every ring piece whole, or as the game draws it.
void showWhole(bool whole) {
  std::vector<rf::PlatformObj*>& tiers = rf::GamePlay::Instance->m_tierList;
  for (rf::PlatformObj* ring : tiers)
    for (rf::RingPiece& p : ring->pieces) p.renderer->setMesh(p.whole);
  if (whole) return;
  for (std::size_t i = 0; i + 1 < tiers.size(); ++i) tiers[i]->ShowUnder(*tiers[i + 1]);
  tiers.back()->ShowStanding();
}

bool ready(int window) {
  if (rig.window == window && rig.platform) return true;
  rig.platform.reset();
  if (rig.world) rig.world->destroyAll();
  rig.world.reset();
  rig.empty = std::make_unique<eng::World>();
  rig.world = std::make_unique<eng::World>();  // made last: the game's pools take the newest world
  std::string error;
  eng::WindowDesc desc{.width = 1080, .height = 1920, .resizable = false, .vsync = false, .limitFrameRate = false};
  if (window == kForcedMsaa) desc.samples = 4, desc.softwareSamples = -1;
  rig.platform = eng::GlfwPlatform::create(desc, *rig.world, &error);
  if (!rig.platform) {
    std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    return false;
  }
  rig.world->input().setWindowSize({1080, 1920});
  if (!buildGame(*rig.world)) return false;
  rig.window = window;
  rig.hud = rig.world->system<eng::ui::UiSystem>();
  return true;
}

void keepBest(std::map<int, Result>& out, int window, const Result& r) {
  auto it = out.find(window);
  if (it == out.end()) out[window] = r;
  else it->second = {std::min(it->second.wallMs, r.wallMs), std::min(it->second.cpuMs, r.cpuMs)};
}

enum Scene { kEmpty, kGame, kGameWhole };

void runFrames(benchmark::State& state, Scene scene, std::map<int, Result>& out) {
  const int window = static_cast<int>(state.range(0));
  if (!ready(window)) {
    state.SkipWithError("no window or no game");
    return;
  }
  if (scene != kEmpty) showWhole(scene == kGameWhole);
  rig.platform->setOverlay(scene != kEmpty && rig.hud ? &rig.hud->drawList() : nullptr);
  rig.platform->frame();  // uploads happen outside the timing
  std::uint64_t n = 0;
  const double cpu0 = processCpuMs();
  const double main0 = threadCpuMs();
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (scene == kEmpty) {
      rig.platform->renderer().render(*rig.empty);
      glfwSwapBuffers(rig.platform->window());
    } else {
      if (n % 45 == 0) rig.burst->emit(48);
      rig.platform->frame();
    }
    ++n;
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  const double frames = static_cast<double>(std::max<std::uint64_t>(1, n));
  const Result r{ms / frames, (processCpuMs() - cpu0) / frames};
  // The best repetition: other processes on the machine only ever add time.
  keepBest(out, window, r);
  state.counters["ms_per_frame"] = r.wallMs;
  state.counters["cpu_ms_per_frame"] = r.cpuMs;
  state.counters["main_thread_ms"] = (threadCpuMs() - main0) / frames;
  state.counters["samples"] = rig.platform->samples();
  if (scene != kEmpty) {
    const eng::RenderStats& s = rig.platform->renderer().lastStats();
    state.counters["meshes"] = s.opaqueDraws + s.transparentDraws;
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["culled"] = s.culled;
  }
}

void BM_EmptyFrame(benchmark::State& state) { runFrames(state, kEmpty, emptyBest); }
void BM_GameFrame(benchmark::State& state) { runFrames(state, kGame, sceneBest); }
void BM_GameFrameWholePieces(benchmark::State& state) { runFrames(state, kGameWhole, wholeBest); }

BENCHMARK(BM_EmptyFrame)->Arg(kShipped)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_GameFrame)->Arg(kShipped)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_GameFrameWholePieces)->Arg(kShipped)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_EmptyFrame)->Arg(kForcedMsaa)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_GameFrame)->Arg(kForcedMsaa)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string error;
  display = eng::VirtualDisplay::start(1080, 1920, &error);
  if (!display) {
    std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  int shippedSamples = -1;
  if (ready(kShipped)) {
    shippedSamples = rig.platform->samples();
    if (const char* shot = std::getenv("RF_BENCH_SHOT")) {
      showWhole(false);
      if (rig.hud) rig.platform->setOverlay(&rig.hud->drawList());
      rig.platform->frame();
      rig.platform->saveScreenshot(shot);
    }
  }
  const std::string device = rig.platform ? rig.platform->device() : "?";
  for (const auto& [window, empty] : emptyBest) {
    auto print = [&](const char* what, const std::map<int, Result>& best) {
      auto it = best.find(window);
      if (it == best.end() || empty.wallMs <= 0) return;
      std::printf("%s window (%s): empty %.2f ms, %s %.2f ms, ratio %.2f%s; CPU of all threads per frame: empty "
                  "%.2f ms, scene %.2f ms, ratio %.2f\n",
                  kWindowNames[window],
                  window == kShipped ? (std::to_string(shippedSamples) + " samples on " + device).c_str() : "4 samples",
                  empty.wallMs, what, it->second.wallMs, it->second.wallMs / empty.wallMs,
                  window == kShipped && &best == &sceneBest ? " (goal <= 1.5)" : "", empty.cpuMs, it->second.cpuMs,
                  it->second.cpuMs / std::max(1e-9, empty.cpuMs));
    };
    print("game frame, 40 rings", sceneBest);
    print("game frame with every piece whole", wholeBest);
  }
  rig.platform.reset();
  if (rig.world) rig.world->destroyAll();
  rig.world.reset();
  rig.empty.reset();
  display.reset();
  benchmark::Shutdown();
  return 0;
}
