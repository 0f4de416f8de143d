// The game's state for the page: read on request, never per frame.
#ifdef __EMSCRIPTEN__
#include "app/web_state.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "game/ball/ball_controller.h"
#include "game/ball/touch_rotate.h"
#include "game/data/player_data.h"
#include "game/play/game_play.h"
#include "game/play/global.h"
#include "game/ui/game_view.h"

namespace {

eng::World* g_world = nullptr;
std::uint64_t g_frames = 0;
std::string g_json;  // kept so the pointer handed to JS stays valid until the next query
// The game's work in each of the last drawn frames but the first (which waits for the shaders).
std::array<float, 240> g_workMs{};
std::size_t g_workFrames = 0;

// clang-format off
EM_JS(void, rf_define_state_query, (), {
  window.ringfallState = function() { return JSON.parse(UTF8ToString(_rf_web_state_json())); };
});
// clang-format on

// clang-format off
EM_JS(void, rf_publish_frame, (double frames), {
  window.ringfallFrames = frames;
  if (frames === 1 && typeof Module.onFirstFrame === "function") Module.onFirstFrame();
});
// clang-format on

// Mean, median and 90th percentile of the kept frames' work, in ms (the browser's clock steps by
// 0.1 ms: the mean shows what the others round away).
nlohmann::json FrameWork() {
  const std::size_t n = std::min(g_workFrames, g_workMs.size());
  if (n == 0) return nullptr;
  std::array<float, g_workMs.size()> ms = g_workMs;
  const auto end = ms.begin() + static_cast<std::ptrdiff_t>(n);
  std::sort(ms.begin(), end);
  double sum = 0;
  for (auto it = ms.begin(); it != end; ++it) sum += *it;
  return {{"frames", n}, {"mean", sum / static_cast<double>(n)}, {"median", ms[n / 2]}, {"p90", ms[n * 9 / 10]}};
}

nlohmann::json PixelOf(rf::GameView& view, rf::GameView::Control c) {
  if (auto p = view.PixelOf(c)) return {p->x, p->y};
  return nullptr;
}

}  // namespace

// The state as one JSON text; towerYaw is the tower's forward yaw about +y in degrees, in
// [-180, 180]; controls are drawing-buffer pixels (null while hidden).
extern "C" EMSCRIPTEN_KEEPALIVE const char* rf_web_state_json() {
  using Control = rf::GameView::Control;
  rf::PlayerData& pd = rf::PlayerData::Instance();
  nlohmann::json j = {{"frames", g_frames},
                      {"scenes", g_world ? g_world->scenesLoaded() : 0},
                      {"score", rf::Global::score},
                      {"level", pd.GetCurrentLevel()},
                      {"best", pd.GetBestScore()},
                      {"coins", pd.GetCoins()},
                      {"launches", pd.GetOpenAppCount()},
                      {"towerYaw", nullptr},
                      {"rings", nullptr},
                      {"screen", nullptr},
                      {"gameFrames", g_world ? g_world->time().frameCount : 0},
                      {"gameTime", g_world ? g_world->time().time : 0.0},
                      {"timeScale", g_world ? g_world->time().timeScale : 1.0f},
                      {"hostPaused", g_world && g_world->time().applicationPaused},
                      {"soundPaused", eng::audio().paused()},
                      {"voices", eng::audio().playingVoices()},
                      {"frameWorkMs", FrameWork()}};
  if (rf::TouchRotate* tr = rf::TouchRotate::Instance; tr && tr->target) {
    const glm::vec3 f = tr->target->forward();
    j["towerYaw"] = glm::degrees(std::atan2(f.x, f.z));
  }
  if (rf::GamePlay* gp = rf::GamePlay::Instance) {
    j["rings"] = gp->GetTierList().size();
    if (rf::BallController* bc = gp->GetBallController()) {
      const glm::vec3 p = bc->transform().position();
      nlohmann::json ball = {{"x", p.x}, {"y", p.y}, {"z", p.z}, {"active", bc->gameObject().activeInHierarchy()}};
      if (auto* rb = bc->gameObject().getComponent<eng::RigidBody>()) ball["vy"] = rb->velocity().y;
      j["ball"] = ball;
    }
    if (rf::GameView* view = gp->GetGameView()) {
      j["screen"] = rf::GameView::ScreenName(view->CurrentScreen());
      j["controls"] = {
          {"tower", PixelOf(*view, Control::TowerSurface)},  {"skin", PixelOf(*view, Control::Skin)},
          {"shopClose", PixelOf(*view, Control::ShopClose)}, {"replay", PixelOf(*view, Control::Replay)},
          {"pause", PixelOf(*view, Control::OpenExit)},      {"sound", PixelOf(*view, Control::SoundSwitch)}};
    }
  }
  if (g_world) {
    const glm::vec2 size = g_world->input().windowSize();
    j["pixels"] = {size.x, size.y};
    const eng::Insets in = g_world->input().safeInsets();
    j["safeArea"] = {in.top, in.right, in.bottom, in.left};
  }
  g_json = j.dump();
  return g_json.c_str();
}

namespace app {

void InstallWebStateQuery(eng::World& world) {
  g_world = &world;
  rf_define_state_query();
}

void PublishFrame(std::uint64_t frames, double workMs) {
  g_frames = frames;
  if (frames > 1) g_workMs[g_workFrames++ % g_workMs.size()] = static_cast<float>(workMs);
  rf_publish_frame(static_cast<double>(frames));
}

}  // namespace app
#endif  // __EMSCRIPTEN__
