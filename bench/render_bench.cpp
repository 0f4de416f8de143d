// Render cost under Xvfb at 1080x1920 (llvmpipe): a frame of a 40-ring tower (arc prisms,
// 8 pieces a ring, a particle burst) against an empty frame (clear and swap) in the same
// window and run, with and without multisampling. Prints the ratio; the goal is <= 1.5.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/core.h"
#include "engine/platform/glfw/glfw_platform.h"
#include "engine/platform/glfw/virtual_display.h"
#include "engine/render/render.h"

namespace {

struct Rig {
  std::unique_ptr<eng::World> world;
  std::unique_ptr<eng::GlfwPlatform> platform;
  eng::GameObject* scene = nullptr;
  eng::ParticleEmitter* burst = nullptr;
  int samples = -1;
};

std::unique_ptr<eng::VirtualDisplay> display;
Rig rig;
std::map<int, double> emptyMs, sceneMs;        // wall time per frame, by samples
std::map<int, double> emptyCpuMs, sceneCpuMs;  // CPU time of every thread of the process per frame

// CPU milliseconds used so far by all threads of this process (llvmpipe's workers included).
double processCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
          static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3);
}

void buildTower(Rig& r) {
  eng::World& w = *r.world;
  eng::GameObject& root = w.createObject("Scene");
  r.scene = &root;
  auto* bg = w.createObject("Background", &root.transform()).addComponent<eng::Background>();
  bg->top = {0.50f, 0.76f, 0.97f, 1};
  bg->bottom = {0.99f, 0.87f, 0.90f, 1};
  eng::GameObject& camObj = w.createObject("Camera", &root.transform());
  // The play scene's camera and tower proportions.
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
  for (int ring = 0; ring < 40; ++ring) {
    eng::GameObject& rg = w.createObject("Ring", &root.transform());
    rg.transform().setPosition({0, 1.5f - 0.18f * static_cast<float>(ring), 0});
    rg.transform().setEulerAngles({0, static_cast<float>(ring) * 23.0f, 0});
    for (int piece = 0; piece < 8; ++piece) {
      eng::GameObject& p = w.createObject("Piece", &rg.transform());
      p.addComponent<eng::MeshRenderer>(
          meshes.arcPrism({.innerRadius = 0.42f, .outerRadius = 1.78f, .startAngle = piece * 45.0f + 1.5f, .span = 42.0f,
                           .thickness = 0.12f, .segmentsPerDegree = 0.25f}),
          piece == 6 ? glass : solid);
    }
  }
  eng::GameObject& ball = w.createObject("Ball", &root.transform());
  ball.transform().setPosition({0, 1.8f, -1.286f});
  ball.addComponent<eng::MeshRenderer>(meshes.sphere({.radius = 0.2f}), eng::makeMaterial({.color = {1, 0.56f, 0.2f, 1}}));
  eng::GameObject& fx = w.createObject("Burst", &root.transform());
  fx.transform().setPosition({0, 1.65f, -1.286f});
  r.burst = fx.addComponent<eng::ParticleEmitter>(eng::ParticleEmitterDesc{
      .capacity = 64, .coneAngle = 70, .speedMin = 1.2f, .speedMax = 2.4f, .gravity = {0, -6, 0}, .seed = 4});
}

bool ready(int samples) {
  if (rig.samples == samples && rig.platform) return true;
  rig.platform.reset();
  rig.world.reset();
  rig.world = std::make_unique<eng::World>();
  std::string error;
  rig.platform = eng::GlfwPlatform::create(
      {.width = 1080, .height = 1920, .resizable = false, .vsync = false, .limitFrameRate = false, .samples = samples},
      *rig.world, &error);
  if (!rig.platform) {
    std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    return false;
  }
  buildTower(rig);
  rig.samples = samples;
  return true;
}

void keepBest(std::map<int, double>& out, int samples, double value) {
  auto it = out.find(samples);
  if (it == out.end() || value < it->second) out[samples] = value;
}

void runFrames(benchmark::State& state, bool withScene, std::map<int, double>& out, std::map<int, double>& cpuOut) {
  const int samples = static_cast<int>(state.range(0));
  if (!ready(samples)) {
    state.SkipWithError("no window");
    return;
  }
  rig.scene->setActive(withScene);
  rig.platform->frame();  // uploads happen outside the timing
  std::uint64_t n = 0;
  const double cpu0 = processCpuMs();
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (withScene && n % 45 == 0) rig.burst->emit(48);
    rig.platform->frame();
    ++n;
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  const double frames = static_cast<double>(std::max<std::uint64_t>(1, n));
  const double perFrame = ms / frames;
  const double cpuPerFrame = (processCpuMs() - cpu0) / frames;
  // The best repetition: other processes on the machine only ever add time.
  keepBest(out, samples, perFrame);
  keepBest(cpuOut, samples, cpuPerFrame);
  state.counters["ms_per_frame"] = perFrame;
  state.counters["cpu_ms_per_frame"] = cpuPerFrame;
  if (withScene) {
    const eng::RenderStats& s = rig.platform->renderer().lastStats();
    state.counters["draws"] = s.opaqueDraws + s.transparentDraws;
    state.counters["culled"] = s.culled;
  }
}

void BM_EmptyFrame(benchmark::State& state) { runFrames(state, false, emptyMs, emptyCpuMs); }
void BM_RingSceneFrame(benchmark::State& state) { runFrames(state, true, sceneMs, sceneCpuMs); }

BENCHMARK(BM_EmptyFrame)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_RingSceneFrame)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_EmptyFrame)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_RingSceneFrame)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);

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
  for (const auto& [samples, empty] : emptyMs) {
    auto it = sceneMs.find(samples);
    if (it == sceneMs.end() || empty <= 0) continue;
    std::printf("samples %d (best of repetitions): empty %.2f ms, 40-ring scene %.2f ms, ratio %.2f (goal <= 1.5); "
                "CPU of all threads per frame: empty %.2f ms, scene %.2f ms, ratio %.2f\n",
                samples, empty, it->second, it->second / empty, emptyCpuMs[samples], sceneCpuMs[samples],
                sceneCpuMs[samples] / std::max(1e-9, emptyCpuMs[samples]));
  }
  rig.platform.reset();
  rig.world.reset();
  display.reset();
  benchmark::Shutdown();
  return 0;
}
