// Start-up to the first frame, as a player's launch sees it: the real ringfall executable run
// again and again on one data folder (the first run makes it), headless and in a window under
// Xvfb, each run's time read from the line it logs ("start-up: first frame after ..."). The
// window's own share leaves out what the GL driver does: opening the window and drawing the
// first frame (on llvmpipe, mostly compiling shaders). Goals: headless <= 5 ms, the window's own
// share <= 20 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/platform/glfw/virtual_display.h"

namespace {
namespace fs = std::filesystem;

struct Startup {
  double totalMs = 0;
  std::vector<std::pair<std::string, double>> stages;  // in their order, ms
  double stage(const std::string& name) const {
    for (const auto& [n, ms] : stages)
      if (n == name) return ms;
    return 0;
  }
};

// The last start-up line of the run's log.
std::optional<Startup> readStartup(const fs::path& log) {
  std::ifstream in(log);
  std::string line, last;
  while (std::getline(in, line))
    if (line.find("start-up: first frame after ") != std::string::npos) last = line;
  static const std::regex total(R"(first frame after ([0-9.]+) ms \((.*)\))");
  static const std::regex stage(R"(([a-z ]+) ([0-9.]+))");
  std::smatch m;
  if (!std::regex_search(last, m, total)) return std::nullopt;
  Startup s;
  s.totalMs = std::stod(m[1]);
  const std::string stages = m[2];
  for (auto it = std::sregex_iterator(stages.begin(), stages.end(), stage); it != std::sregex_iterator(); ++it) {
    std::string name = (*it)[1];
    name.erase(0, name.find_first_not_of(' '));
    s.stages.emplace_back(name, std::stod((*it)[2]));
  }
  return s;
}

// One launch: runs ringfall with `args` on `data` and returns what it logged.
std::optional<Startup> launch(const fs::path& data, const std::vector<std::string>& args) {
  std::vector<std::string> all = {RF_BENCH_EXE, "--frames", "1", "--data-dir", data.string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Spawned, not forked: a forked child first tears down its copy of the bench's memory, which
  // the launch stage would count.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return readStartup(data / "ringfall.log");
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Runs {
  std::vector<Startup> runs;
  double medianOf(const std::string& stage) const {
    std::vector<double> v;
    for (const Startup& s : runs) v.push_back(stage.empty() ? s.totalMs : s.stage(stage));
    return median(v);
  }
  // What the game itself spends: the whole less opening the window and drawing the first frame.
  double ownMedian() const {
    std::vector<double> v;
    for (const Startup& s : runs) v.push_back(s.totalMs - s.stage("window") - s.stage("drawing"));
    return median(v);
  }
};
std::map<std::string, Runs> g_runs;

void Launches(benchmark::State& state, const std::string& name, const std::vector<std::string>& args) {
  const fs::path data = fs::temp_directory_path() / ("ringfall-startup-bench-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(data);
  fs::create_directories(data);
  setenv("ALSOFT_DRIVERS", "null", 0);  // a sound device, without a sound card
  if (!launch(data, args)) {            // the first launch makes the store; the bench times the ones after
    state.SkipWithError("ringfall did not start (see its log in the data folder)");
    return;
  }
  Runs& runs = g_runs[name];
  for (auto _ : state) {
    const std::optional<Startup> s = launch(data, args);
    if (!s) {
      state.SkipWithError("a launch failed or logged no start-up line");
      break;
    }
    state.SetIterationTime(s->totalMs / 1000);
    runs.runs.push_back(*s);
  }
  state.counters["own_ms"] = runs.ownMedian();
  fs::remove_all(data);
}

void BM_StartupHeadless(benchmark::State& state) { Launches(state, "headless", {"--headless"}); }
void BM_StartupWindow(benchmark::State& state) { Launches(state, "window", {}); }

BENCHMARK(BM_StartupHeadless)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupWindow)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

void printStages(const char* title, const Runs& r) {
  if (r.runs.empty()) return;
  std::printf("%s: %.2f ms to the first frame (median of %zu launches):", title, r.medianOf(""), r.runs.size());
  for (const auto& [stage, ms] : r.runs.front().stages) std::printf(" %s %.2f;", stage.c_str(), r.medianOf(stage));
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  std::string error;
  auto display = eng::VirtualDisplay::start(1080, 1920, &error);
  if (!display) std::fprintf(stderr, "startup_bench: %s; the window's start-up is skipped\n", error.c_str());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printStages("headless", g_runs["headless"]);
  printStages("window", g_runs["window"]);
  if (!g_runs["headless"].runs.empty())
    std::printf("start-up to the first frame: headless %.2f ms (goal <= 5)", g_runs["headless"].medianOf(""));
  if (!g_runs["window"].runs.empty())
    std::printf(", window %.1f ms of which the game's own %.2f ms (goal <= 20)", g_runs["window"].medianOf(""),
                g_runs["window"].ownMedian());
  std::printf("\n");
  return 0;
}
