// Render cost under Xvfb at 1080x1920 (llvmpipe): a frame of the game's own level scene with a
// 40-ring tower (its templates, camera, light, theme and HUD, the ball bouncing, a particle
// burst) against an empty frame (clear and swap) in the same window and run. Two windows: as
// the game opens it (on a software rasteriser that means no multisampling) and with 4x
// multisampling forced. One more scene draws every ring piece whole, as a tower that does not
// leave out the faces nothing sees would. Prints the ratios; the goal is <= 1.5 for the window
// as shipped, with the rasteriser on 4 threads (LP_NUM_THREADS, 4 unless set). RF_BENCH_SHOT=
// FILE.png saves the game frame for a look; RF_BENCH_OCCLUSION=0 draws the deep rings' sectors
// the rings above hide too, to compare.
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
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
#include "game/play/game_play.h"
#include "game/scenes/default_hooks.h"
#include "game/scenes/game_reset.h"
#include "game/scenes/game_setup.h"
#include "game/scenes/scene_data.h"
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
  rf::ResetGameState();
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
  // HUD); held still, the ball keeps bouncing on one spot of the top ring. Half a minute of it
  // piles up what such a spot ever holds, so every run measures the same pile of paint.
  w.input().push({eng::PointerEvent::Type::Press, {540, 1500}});
  for (int i = 0; i < 30 * 60; ++i) w.frame(1.0f / 60.0f);
  // A burst like a ring's break, where the ball bounces.
  eng::GameObject& fx = w.createObject("Burst");
  fx.transform().setPosition({0, 0.1f, -1.286f});
  rig.burst = fx.addComponent<eng::ParticleEmitter>(eng::ParticleEmitterDesc{
      .capacity = 64, .coneAngle = 70, .speedMin = 1.2f, .speedMax = 2.4f, .gravity = {0, -6, 0}, .seed = 4});
  return rf::GamePlay::Instance && rf::GamePlay::Instance->GetTierList().size() == kRings;
}

// Every ring piece whole, or as the game draws it.
void showWhole(bool whole) {
  const std::vector<rf::PlatformObj*>& tiers = rf::GamePlay::Instance->GetTierList();
  if (!whole) {
    for (rf::PlatformObj* ring : tiers) ring->ShowFaces(rf::RingFaces::UnderDeep);
    rf::GamePlay::Instance->RefreshRingFaces();
    return;
  }
  for (rf::PlatformObj* ring : tiers) {
    ring->ShowFaces(rf::RingFaces::Standing);
    for (rf::RingPiece& p : ring->pieces) p.renderer->setMesh(p.whole);
    if (!ring->poleParts.empty() && ring->poleCapped) ring->poleParts[0]->setMesh(ring->poleCapped);
  }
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
  if (const char* occlusion = std::getenv("RF_BENCH_OCCLUSION"))
    rig.platform->renderer().setSectorOcclusion(occlusion[0] != '0');
  if (!buildGame(*rig.world)) return false;
  rig.window = window;
  rig.hud = rig.world->system<eng::ui::UiSystem>();
  return true;
}

enum Scene { kGame, kGameWhole };

// Frame costs summed over a benchmark's repetitions, empty and scene frames apart.
struct Totals {
  double emptyMs = 0, sceneMs = 0, emptyCpuMs = 0, sceneCpuMs = 0;
  std::uint64_t frames = 0;  // of each kind
};
std::map<std::pair<int, int>, Totals> totals;  // by (scene, window)

// Blocks of empty frames (clear and swap) and scene frames take turns, so both see the same
// machine: on a shared one the load drifts by more than the effects measured.
void runFrames(benchmark::State& state, Scene scene) {
  constexpr int kBlock = 8;
  const int window = static_cast<int>(state.range(0));
  if (!ready(window)) {
    state.SkipWithError("no window or no game");
    return;
  }
  showWhole(scene == kGameWhole);
  auto overlay = [&](bool on) { rig.platform->setOverlay(on && rig.hud ? &rig.hud->drawList() : nullptr); };
  overlay(true);
  rig.platform->frame();  // uploads happen outside the timing
  Totals& t = totals[{scene, window}];
  Totals mine;
  double mainMs = 0;
  std::uint64_t n = 0;
  for (auto _ : state) {
    overlay(false);
    double cpu = processCpuMs();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock; ++i) {
      rig.platform->renderer().render(*rig.empty);
      glfwSwapBuffers(rig.platform->window());
    }
    auto t1 = std::chrono::steady_clock::now();
    mine.emptyCpuMs += processCpuMs() - cpu;
    overlay(true);
    cpu = processCpuMs();
    const double main0 = threadCpuMs();
    for (int i = 0; i < kBlock; ++i, ++n) {
      if (n % 45 == 0) rig.burst->emit(48);
      rig.platform->frame();
    }
    const auto t2 = std::chrono::steady_clock::now();
    mainMs += threadCpuMs() - main0;
    mine.sceneCpuMs += processCpuMs() - cpu;
    mine.emptyMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    mine.sceneMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    mine.frames += kBlock;
  }
  t.emptyMs += mine.emptyMs, t.sceneMs += mine.sceneMs, t.emptyCpuMs += mine.emptyCpuMs;
  t.sceneCpuMs += mine.sceneCpuMs, t.frames += mine.frames;
  const double f = static_cast<double>(std::max<std::uint64_t>(1, mine.frames));
  state.counters["empty_ms"] = mine.emptyMs / f;
  state.counters["scene_ms"] = mine.sceneMs / f;
  state.counters["ratio"] = mine.sceneMs / std::max(1e-9, mine.emptyMs);
  state.counters["scene_cpu_ms"] = mine.sceneCpuMs / f;
  state.counters["main_thread_ms"] = mainMs / f;
  state.counters["samples"] = rig.platform->samples();
  state.counters["splats"] = static_cast<double>(rf::GamePlay::Instance->GetPintaiLizi().size());
  const eng::RenderStats& s = rig.platform->renderer().lastStats();
  state.counters["meshes"] = s.opaqueDraws + s.transparentDraws;
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["triangles"] = s.triangles;
}

void BM_GameFrame(benchmark::State& state) { runFrames(state, kGame); }
void BM_GameFrameWholePieces(benchmark::State& state) { runFrames(state, kGameWhole); }

BENCHMARK(BM_GameFrame)->Arg(kShipped)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3);
BENCHMARK(BM_GameFrameWholePieces)->Arg(kShipped)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(2);
BENCHMARK(BM_GameFrame)->Arg(kForcedMsaa)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(2);

}  // namespace

int main(int argc, char** argv) {
  // A phone has 4 to 8 cores: the software rasteriser gets 4 threads unless told otherwise.
  ::setenv("LP_NUM_THREADS", "4", 0);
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
  const char* what[] = {"game frame, 40 rings", "game frame with every piece whole"};
  for (const auto& [key, t] : totals) {
    const auto [scene, window] = key;
    if (t.frames == 0 || t.emptyMs <= 0) continue;
    const double f = static_cast<double>(t.frames);
    std::printf(
        "%s window (%s, LP_NUM_THREADS=%s): empty %.2f ms, %s %.2f ms, ratio %.2f%s; CPU of all threads per "
        "frame: empty %.2f ms, scene %.2f ms\n",
        kWindowNames[window],
        window == kShipped ? (std::to_string(shippedSamples) + " samples on " + device).c_str() : "4 samples",
        std::getenv("LP_NUM_THREADS"), t.emptyMs / f, what[scene], t.sceneMs / f, t.sceneMs / t.emptyMs,
        window == kShipped && scene == kGame ? " (goal <= 1.5)" : "", t.emptyCpuMs / f, t.sceneCpuMs / f);
  }
  rig.platform.reset();
  if (rig.world) rig.world->destroyAll();
  rig.world.reset();
  rig.empty.reset();
  display.reset();
  benchmark::Shutdown();
  return 0;
}
