// Start-up in one place: data folder, log, store, assets, game data, back-ends, the first scene,
// then the frame loop of the chosen platform, and the headless summary.
#include "app/runner.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/autoplay_bot.h"
#include "app/game_hooks.h"
#include "app/screen_tour.h"
#include "app/startup_clock.h"
#include "engine/audio/audio.h"
#include "engine/audio/silent/silent_backend.h"
#include "engine/core/core.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/safe_area.h"
#include "engine/platform/simulated_cutout.h"
#include "engine/resources/resources.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/store.h"
#include "engine/ui/ui_system.h"
#include "game/audio/sound_manager.h"
#include "game/audio/synthesised_sounds.h"
#include "game/data/player_data.h"
#include "game/play/game_play.h"
#include "game/play/global.h"
#include "game/play/run_stats.h"
#include "game/scenes/default_hooks.h"
#include "game/scenes/game_setup.h"
#include "game/ui/game_view.h"

#ifdef __EMSCRIPTEN__
#include "app/web_main.h"
#include "engine/storage/web_store.h"
#else
#include "app/window_backends.h"
#include "engine/audio/background/background_open_backend.h"
#include "engine/audio/clip_prefetch.h"
#include "engine/storage/data_folder_lock.h"
#include "engine/storage/sqlite_store.h"
#endif

namespace app {
namespace {

// Said once on standard error; the log file keeps it beside what led up to it.
int Fatal(const std::string& message) {
  std::cerr << "ringfall: " << message << '\n';
  eng::log::fileOnly(eng::LogLevel::Error, message);
  return 1;
}

// Said once per run when progress cannot be saved: on standard error, and on the screen for a
// player who does not read it.
void TellSaveTrouble(const std::string& message, bool headless) {
#ifdef __EMSCRIPTEN__
  std::cerr << "ringfall: " << message << " The game keeps trying.\n";  // the console is the log
#else
  std::cerr << "ringfall: " << message << " The game keeps trying; see ringfall.log.\n";
#endif
  if (headless) return;
  if (rf::GamePlay* gp = rf::GamePlay::Instance; gp && gp->GetGameView()) gp->GetGameView()->ShowMessage(message, true);
}

void PrintLevel(const rf::LevelResult& r) {
  nlohmann::json j = {{"level", r.level}, {"reward", r.reward}, {"score", r.score}, {"deaths", r.deaths}};
  // A killed run would lose it: the line must not read as a win that is kept.
  if (!r.saved) j["saved"] = false;
  std::cout << j.dump() << '\n' << std::flush;
}

void PrintSummary(std::uint64_t frames, double simSeconds, double wallMs) {
  rf::PlayerData& pd = rf::PlayerData::Instance();
  nlohmann::json j = {{"levels_won", rf::RunStats::levelsWon},
                      {"reward_levels", rf::RunStats::rewardLevels},
                      {"deaths", rf::RunStats::deaths},
                      {"revives", rf::RunStats::revives},
                      {"replays", rf::RunStats::replays},
                      {"score", rf::Global::score},
                      {"best_score", pd.GetBestScore()},
                      {"coins", pd.GetCoins()},
                      {"frames", frames},
                      {"sim_seconds", simSeconds},
                      {"wall_ms", wallMs}};
  std::cout << j.dump() << '\n' << std::flush;
}

// What start-up leaves until the first frame is shown.
void AfterFirstFrame(StartupClock& clock, double drawMs) {
  clock.firstFrameDone(drawMs);
  eng::store().verify();
}

eng::Insets SafeAreaInsets(const Options& options) {
  if (!options.safeArea) return {};
  const auto& s = *options.safeArea;
  return {static_cast<float>(s[0]), static_cast<float>(s[1]), static_cast<float>(s[2]), static_cast<float>(s[3])};
}

// The --safe-area option as a platform's source; none without it.
std::unique_ptr<eng::SafeArea> SafeAreaOption(const Options& options) {
  if (!options.safeArea) return nullptr;
  const auto& s = *options.safeArea;
  eng::log::info("[platform] simulated safe area: top " + std::to_string(s[0]) + ", right " + std::to_string(s[1]) +
                 ", bottom " + std::to_string(s[2]) + ", left " + std::to_string(s[3]) + " pixels");
  return std::make_unique<eng::FixedSafeArea>(SafeAreaInsets(options));
}

}  // namespace

int run(const Options& options, const char* argv0) {
  const auto wallStart = std::chrono::steady_clock::now();
  StartupClock& clock = StartupClock::instance();
  clock.start();
#ifdef __EMSCRIPTEN__
  PrepareBrowserLog();
#endif
#ifndef __EMSCRIPTEN__
  // A file grown past `ulimit -f` fails its write (the store keeps the change and says so)
  // rather than killing the game with SIGXFSZ.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  eng::DataFolder folder = eng::resolveDataFolder(eng::DataFolderSources::fromEnvironment(options.dataDir));
  if (!folder.error.empty()) return Fatal(folder.error);
  std::string error;
#ifndef __EMSCRIPTEN__
  // Before the log opens: a second game on the same folder touches none of its files.
  auto folderLock = eng::DataFolderLock::acquire(folder.path, &error);
  if (!folderLock) {
    std::cerr << "ringfall: " << error << '\n';
    return 1;
  }
#endif
#ifndef __EMSCRIPTEN__
  // In a page the console is the log: a file there would live in the page's memory only.
  eng::log::openFile(folder.path / "ringfall.log");
#endif
  eng::log::info("ringfall " RINGFALL_VERSION " starting; data folder " + folder.path.string());
  if (!folder.warning.empty()) eng::log::fileOnly(eng::LogLevel::Warning, folder.warning);

#ifdef __EMSCRIPTEN__
  // The page's localStorage; the data folder itself lives in the page's memory.
  auto store = std::make_unique<eng::WebStore>();
  store->setNotice([](const std::string& message) { TellSaveTrouble(message, false); });
  eng::installStore(std::move(store));
#else
  auto store = eng::SqliteStore::openInFolder(folder.path, &error);
  if (!store) return Fatal(error);
  store->setNotice([headless = options.headless](const std::string& message) { TellSaveTrouble(message, headless); });
  eng::installStore(std::move(store));
#endif
  clock.mark("data folder and store");

  if (!eng::resources::locateAssetRoot(argv0, options.assetsDir)) {
    if (!options.assetsDir.empty())
      return Fatal("the folder given by --assets, " + options.assetsDir +
                   ", holds no game assets (no manifest.json there)");
    return Fatal(std::string("cannot find the game's assets beside ") + argv0 +
                 " (use --assets DIR or RINGFALL_ASSETS)");
  }
  if (!rf::LoadGameData(&error)) return Fatal(error);
  clock.mark("game data");

  // On the heap so the browser's frame loop can keep it after run() returns.
  auto worldOwner = std::make_unique<eng::World>();
  eng::World& world = *worldOwner;
  world.random().reseed(
      options.seed.value_or(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())));
  if (!rf::SetUpWorld(world, GameHooks(folder.path, options), &error)) return Fatal(error);
  clock.mark("world");
  // Sounds the asset folder lacks (the browser's has none) are made in the process after the
  // first frame; a headless run's silent back-end needs only their lengths, so it reads no file.
  rf::SynthesisedSounds::Install(world, {.replaceFiles = options.headless, .makeSamples = !options.headless});
  if (!rf::InstallGameServices(world, {.dataFolder = folder.path, .headless = options.headless}, &error))
    return Fatal(error);
    // The device opens while the window does (in the browser, after the first frame: making the
    // page's audio context is the slowest piece of its start); the music waits for it.
#ifdef __EMSCRIPTEN__
  eng::installAudioBackend(eng::openAudioInBackground());
#else
  if (options.headless) {
    // Silent, and keeping no history of what was asked for (only tests read it): a thousand
    // requests' room was a thousand allocations and twenty-odd fresh pages at start-up.
    eng::installAudioBackend(std::make_unique<eng::SilentBackend>(32, 1));
  } else {
    // The sound files are read meanwhile too: the first frame starts the music.
    eng::prefetchClipFolder(eng::resources::assetRoot() / rf::SoundManager::ResDir);
    // The opening thread loads the window module too, while the scene is made.
    eng::installAudioBackend(
        std::make_unique<eng::BackgroundOpenBackend>([](std::string* message) -> std::unique_ptr<eng::AudioBackend> {
          const WindowBackends* backends = windowBackends(message);
          return backends ? backends->openAudio(message) : nullptr;
        }));
  }
#endif
  clock.mark("services and audio");

  std::unique_ptr<AutoplayBot> bot;
  if (options.autoplay) bot = std::make_unique<AutoplayBot>(world);

  std::uint64_t frames = 0;
  // Headless runs always end: a bot that cannot win its levels stops after ten simulated
  // minutes per level asked for.
  std::uint64_t maxFrames = UINT64_MAX;
  if (options.frames)
    maxFrames = *options.frames;
  else if (options.headless) {
    const std::uint64_t perMinute = 60 * options.frameRate.value_or(60);
    // Saturating: a cap that wrapped would end the run early.
    const std::uint64_t perLevel = 10 * perMinute;
    maxFrames = !options.levels                           ? perMinute
                : *options.levels > UINT64_MAX / perLevel ? UINT64_MAX
                                                          : *options.levels * perLevel;
  }
  bool stop = false;
  rf::RunStats::onLevelEnd = [&](const rf::LevelResult& r) {
    if (options.headless) PrintLevel(r);
    if (options.levels && !r.reward && static_cast<std::uint64_t>(rf::RunStats::levelsWon) >= *options.levels)
      stop = true;
  };

  std::unique_ptr<ScreenTour> tour;
#ifndef __EMSCRIPTEN__
  eng::Window* shotWindow = nullptr;
  if (!options.shotsDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options.shotsDir, ec);
    if (ec) return Fatal("cannot make the folder " + options.shotsDir + ": " + ec.message());
    tour = std::make_unique<ScreenTour>(
        world, options.shotsDir, [&shotWindow] { return shotWindow ? shotWindow->captureFrame() : eng::Image{}; });
  }
#endif

  if (!world.loadSceneNow("Level")) return Fatal("the scene \"Level\" is not registered");
  clock.mark("scene");

  if (options.headless) {
    eng::HeadlessPlatform platform(world);
    platform.setSafeArea(SafeAreaOption(options));
    if (options.frameRate) platform.setFrameSeconds(1.0f / static_cast<float>(*options.frameRate));
    if (bot) platform.setBeforeFrame([&] { bot->beforeFrame(); });
    while (!stop && frames < maxFrames) {
      platform.frame();
      if (++frames == 1) AfterFirstFrame(clock, -1);
    }
  } else {
#ifndef __EMSCRIPTEN__
    eng::WindowDesc desc;
    if (options.window) {
      desc.width = options.window->first;
      desc.height = options.window->second;
    }
    // The tour's pictures show the window at the size asked for, not what a desktop fits.
    if (tour) desc.resizable = false;
    const WindowBackends* backends = windowBackends(&error);
    std::unique_ptr<eng::Window> window = backends ? backends->openWindow(desc, world, &error) : nullptr;
    if (!window) {
      // The sound device opens meanwhile, and its driver may talk on standard error: done
      // first, so the reason is the last line there.
      eng::shutdownAudio();
      return Fatal("cannot open a window: " + error + " (try --headless)");
    }
    clock.mark("window");
    if (options.safeArea) {
      window->setSafeArea(SafeAreaOption(options));
      // Seen as on a phone, held as the game holds them: an edge past what a phone takes is
      // drawn as what the game keeps clear.
      eng::showSimulatedCutout(world, world.input().safeInsets());
    }
    if (options.fixedSteps) window->setFixedSteps(static_cast<int>(*options.fixedSteps));
    if (bot && !tour) window->setBeforeStep([&] { bot->beforeFrame(); });
    if (auto* ui = world.system<eng::ui::UiSystem>()) window->setOverlay(&ui->drawList());
    window->keepEachFrame(!options.screenshot.empty());
    SetQuitHook([&] { window->requestClose(); });
    shotWindow = window.get();
    while (!stop && frames < maxFrames && !window->shouldClose()) {
      if (tour && !tour->beforeFrame()) break;
      if (!window->frame()) break;
      if (++frames == 1) AfterFirstFrame(clock, window->lastDrawMs());
    }
    if (!options.screenshot.empty() && !window->saveScreenshot(options.screenshot))
      return Fatal("cannot write the screenshot " + options.screenshot);
    if (tour && !tour->missing().empty()) {
      std::string missing;
      for (const std::string& m : tour->missing()) missing += " " + m;
      return Fatal("the screenshot tour stopped (" + (tour->failure().empty() ? "window closed" : tour->failure()) +
                   "); not taken:" + missing);
    }
#else
    // From here the browser drives the frames; nothing of this function is used any more.
    rf::RunStats::onLevelEnd = nullptr;
    if (!RunInBrowser(std::move(worldOwner), std::move(bot), static_cast<int>(options.fixedSteps.value_or(0)), &error))
      return Fatal("cannot draw in this page: " + error);
    return 0;
#endif
  }

  const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
  const double simSeconds = world.time().time;
  const bool levelsShort = options.headless && options.levels && !stop;
  eng::log::info("ringfall stopping after " + std::to_string(frames) + " frames");
  world.destroyAll();
  // After the scene is gone: the coins still flying when the run stopped are paid as it goes,
  // and the summary tells the coins the save keeps.
  if (options.headless) PrintSummary(frames, simSeconds, wallMs);
  eng::shutdownAudio();
  const bool saved = eng::store().finish();
  const eng::SaveStatus save = eng::store().status();
  if (!saved)
    eng::log::fileOnly(eng::LogLevel::Error, "storage: stopping with progress that is not saved: " + save.detail);
  eng::log::closeFile();
  if (!saved) {
    std::cerr << "ringfall: progress of this run is NOT saved. " << eng::describeSaveProblem(save.problem) << " ("
              << save.detail << ")\n";
    return 4;
  }
  if (levelsShort) {
    std::cerr << "ringfall: stopped after " << frames << " frames with " << rf::RunStats::levelsWon << " of "
              << *options.levels << " levels won\n";
    return 3;
  }
  return 0;
}

}  // namespace app
