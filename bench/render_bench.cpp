// Render cost under Xvfb at 1080x1920 (llvmpipe): a frame of a 40-ring tower (arc prisms,
// 8 pieces a ring, a particle burst) against an empty frame (clear and swap) in the same
// window and run. Two windows: as the game opens it (on a software rasteriser that means no
// multisampling) and with 4x multisampling forced. One more scene keeps every face of every
// piece, as a tower that does not leave out the hidden ones draws it. Prints the ratios; the
// goal is <= 1.5 for the window as shipped.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/core.h"
#include "engine/platform/glfw/glfw_platform.h"
#include "engine/platform/glfw/virtual_display.h"
#include "engine/render/render.h"

namespace {

enum Window { kShipped = 0, kForcedMsaa = 1 };
const char* const kWindowNames[] = {"as shipped", "4x MSAA forced"};

struct Rig {
  std::unique_ptr<eng::World> world;
  std::unique_ptr<eng::GlfwPlatform> platform;
  eng::GameObject* scene = nullptr;
  eng::GameObject* tower = nullptr;     // hidden faces left out
  eng::GameObject* allFaces = nullptr;  // the same tower with every face
  eng::ParticleEmitter* burst = nullptr;
  int window = -1;
};

std::unique_ptr<eng::VirtualDisplay> display;
Rig rig;
struct Result {
  double wallMs = 0, cpuMs = 0;
};
std::map<int, Result> emptyBest, sceneBest, allFacesBest;  // by window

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

// Rings as the game lays them out: eight abutting 45-degree pieces, one of them glass, each
// ring turned against the one above. With `hideFaces`, what the game leaves out: inner walls
// (against the pole), bottoms (the camera looks down on every ring) and, under solid pieces of
// the ring above, all of the top but the rim seen through the 0.06 gap (0.17 deep from this
// camera's lowest view onto a ring, 0.22 kept).
eng::GameObject& buildRings(eng::World& w, eng::Transform& parent, bool hideFaces, const eng::MaterialPtr& solid,
                            const eng::MaterialPtr& glass) {
  constexpr int kRings = 40, kPieces = 8, kGlass = 6;
  constexpr float kSpan = 45.0f, kTurn = 23.0f;
  eng::GameObject& tower = w.createObject("Tower", &parent);
  for (int ring = 0; ring < kRings; ++ring) {
    eng::GameObject& rg = w.createObject("Ring", &tower.transform());
    rg.transform().setPosition({0, 1.5f - 0.18f * static_cast<float>(ring), 0});
    rg.transform().setEulerAngles({0, static_cast<float>(ring) * kTurn, 0});
    for (int piece = 0; piece < kPieces; ++piece) {
      const float center = (static_cast<float>(piece) + 0.5f) * kSpan;
      eng::ArcPrismDesc desc{.innerRadius = 0.42f, .outerRadius = 1.78f, .startAngle = -kSpan / 2, .span = kSpan,
                             .thickness = 0.12f, .segmentsPerDegree = 0.25f};
      if (hideFaces) {
        desc.faces = eng::kArcAllFaces & ~eng::kArcInnerWall & ~eng::kArcBottom;
        if (ring > 0) {
          desc.topRim = 0.22f;
          // The glass piece of the ring above, in this piece's yaws and widened by how far
          // sideways a view through it reaches across the gap (0.17 at the inner radius is 25
          // degrees): the top stays whole there.
          const float glassStart = static_cast<float>(kGlass) * kSpan - kTurn - center;
          const float rel = std::fmod(glassStart + 540.0f, 360.0f) - 180.0f;
          const float lo = std::max(rel - 25.0f, -kSpan / 2), hi = std::min(rel + kSpan + 25.0f, kSpan / 2);
          if (hi > lo) desc.topOpenStart = lo, desc.topOpenSpan = hi - lo;
        }
      }
      eng::GameObject& p = w.createObject("Piece", &rg.transform());
      p.transform().setLocalEulerAngles({0, center, 0});
      p.addComponent<eng::MeshRenderer>(eng::MeshCache::instance().arcPrism(desc), piece == kGlass ? glass : solid);
    }
  }
  return tower;
}

void buildScene(Rig& r) {
  eng::World& w = *r.world;
  eng::GameObject& root = w.createObject("Scene");
  r.scene = &root;
  auto* bg = w.createObject("Background", &root.transform()).addComponent<eng::Background>();
  bg->top = {0.50f, 0.76f, 0.97f, 1};
  bg->bottom = {0.99f, 0.87f, 0.90f, 1};
  eng::GameObject& camObj = w.createObject("Camera", &root.transform());
  const glm::vec3 eye(0, 3.1f, -6.4f);
  camObj.transform().setPosition(eye);
  camObj.transform().setRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0, 0.35f, 0) - eye), {0, 1, 0}));
  camObj.addComponent<eng::Camera>()->fieldOfView = 42;
  eng::GameObject& light = w.createObject("Light", &root.transform());
  light.transform().setEulerAngles({50, 30, 0});
  light.addComponent<eng::DirectionalLight>();

  eng::MeshCache& meshes = eng::MeshCache::instance();
  eng::MaterialPtr solid = eng::makeMaterial({.color = {0.22f, 0.70f, 0.76f, 1}});
  eng::MaterialPtr glass = eng::makeMaterial({.color = {0.85f, 0.96f, 1.0f, 0.38f}, .transparent = true});
  eng::GameObject& pole = w.createObject("Pole", &root.transform());
  pole.transform().setPosition({0, -2, 0});
  pole.addComponent<eng::MeshRenderer>(meshes.cylinder({.radius = 0.44f, .height = 8.5f, .segments = 40}), solid);
  eng::GameObject& ball = w.createObject("Ball", &root.transform());
  ball.transform().setPosition({0, 1.8f, -1.286f});
  ball.addComponent<eng::MeshRenderer>(meshes.sphere({.radius = 0.2f}), eng::makeMaterial({.color = {1, 0.56f, 0.2f, 1}}));
  eng::GameObject& fx = w.createObject("Burst", &root.transform());
  fx.transform().setPosition({0, 1.65f, -1.286f});
  r.burst = fx.addComponent<eng::ParticleEmitter>(eng::ParticleEmitterDesc{
      .capacity = 64, .coneAngle = 70, .speedMin = 1.2f, .speedMax = 2.4f, .gravity = {0, -6, 0}, .seed = 4});
  r.tower = &buildRings(w, root.transform(), true, solid, glass);
  r.allFaces = &buildRings(w, root.transform(), false, solid, glass);
}

bool ready(int window) {
  if (rig.window == window && rig.platform) return true;
  rig.platform.reset();
  rig.world.reset();
  rig.world = std::make_unique<eng::World>();
  std::string error;
  eng::WindowDesc desc{.width = 1080, .height = 1920, .resizable = false, .vsync = false, .limitFrameRate = false};
  if (window == kForcedMsaa) desc.samples = 4, desc.softwareSamples = -1;
  rig.platform = eng::GlfwPlatform::create(desc, *rig.world, &error);
  if (!rig.platform) {
    std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    return false;
  }
  buildScene(rig);
  rig.window = window;
  return true;
}

void keepBest(std::map<int, Result>& out, int window, const Result& r) {
  auto it = out.find(window);
  if (it == out.end()) out[window] = r;
  else it->second = {std::min(it->second.wallMs, r.wallMs), std::min(it->second.cpuMs, r.cpuMs)};
}

enum Scene { kEmpty, kTower, kTowerAllFaces };

void runFrames(benchmark::State& state, Scene scene, std::map<int, Result>& out) {
  const int window = static_cast<int>(state.range(0));
  if (!ready(window)) {
    state.SkipWithError("no window");
    return;
  }
  rig.scene->setActive(scene != kEmpty);
  rig.tower->setActive(scene == kTower);
  rig.allFaces->setActive(scene == kTowerAllFaces);
  rig.platform->frame();  // uploads happen outside the timing
  std::uint64_t n = 0;
  const double cpu0 = processCpuMs();
  const double main0 = threadCpuMs();
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (scene != kEmpty && n % 45 == 0) rig.burst->emit(48);
    rig.platform->frame();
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
void BM_RingSceneFrame(benchmark::State& state) { runFrames(state, kTower, sceneBest); }
void BM_RingSceneAllFacesFrame(benchmark::State& state) { runFrames(state, kTowerAllFaces, allFacesBest); }

BENCHMARK(BM_EmptyFrame)->Arg(kShipped)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_RingSceneFrame)->Arg(kShipped)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_RingSceneAllFacesFrame)->Arg(kShipped)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_EmptyFrame)->Arg(kForcedMsaa)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_RingSceneFrame)->Arg(kForcedMsaa)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);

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
  if (ready(kShipped)) shippedSamples = rig.platform->samples();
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
    print("40-ring scene", sceneBest);
    print("40-ring scene with every face", allFacesBest);
  }
  rig.platform.reset();
  rig.world.reset();
  display.reset();
  benchmark::Shutdown();
  return 0;
}
