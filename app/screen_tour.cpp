// The tour's steps: each waits for its moment, shoots, and presses on to the next.
#include "app/screen_tour.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/png_writer.h"
#include "game/ball/ball_controller.h"
#include "game/data/player_data.h"
#include "game/play/game_play.h"
#include "game/tower/platform_obj.h"
#include "game/ui/game_view.h"

namespace app {
namespace {
using Control = rf::GameView::Control;
using Screen = rf::GameView::Screen;
// A tour that takes longer than this has lost its way (a bot that cannot die, say).
constexpr auto kGiveUp = std::chrono::minutes(8);
constexpr std::size_t kRingsBeforeMidLevel = 8;

rf::GameView* View() { return rf::GamePlay::Instance ? rf::GamePlay::Instance->GetGameView() : nullptr; }
bool BallAlive(const rf::GamePlay& gp) {
  return gp.GetBallController() && gp.GetBallController()->gameObject().activeSelf();
}
}  // namespace

ScreenTour::ScreenTour(eng::World& world, std::filesystem::path dir, std::function<eng::Image()> capture)
    : world_(world), dir_(std::move(dir)), capture_(std::move(capture)), bot_(world) {
  // Levels from the eighth on stand obstacles on their rings, for the death to find.
  if (rf::PlayerData::Instance().GetCurrentLevel() < kFirstLevel)
    rf::PlayerData::Instance().SetCurrentLevel(kFirstLevel);
  wait(1.5f);
  gaveUpAt_ = Clock::now() + kGiveUp;
}

std::vector<std::string> ScreenTour::missing() const {
  std::vector<std::string> out;
  for (const char* s : kShots)
    if (std::find(taken_.begin(), taken_.end(), s) == taken_.end()) out.emplace_back(s);
  return out;
}

void ScreenTour::wait(float seconds) {
  until_ = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
}

bool ScreenTour::tap(Control control) {
  rf::GameView* view = View();
  const auto at = view ? view->PixelOf(control) : std::nullopt;
  if (!at) return false;
  world_.input().push({eng::PointerEvent::Type::Press, *at});
  pendingRelease_ = *at;
  return true;
}

void ScreenTour::shoot(const char* name) {
  const eng::Image img = capture_();
  std::string error;
  const std::filesystem::path file = dir_ / (std::string(name) + ".png");
  if (!eng::writePng(file.string(), img, &error)) return stop("cannot write " + file.string() + ": " + error);
  taken_.emplace_back(name);
  eng::log::info("tour: saved " + file.string());
}

void ScreenTour::stop(const std::string& why) {
  failure_ = why;
  phase_ = kDone;
}

bool ScreenTour::beforeFrame() {
  if (phase_ == kDone) return false;
  if (Clock::now() > gaveUpAt_) {
    stop("it ran out of time");
    return false;
  }
  if (pendingRelease_) {
    world_.input().push({eng::PointerEvent::Type::Release, *pendingRelease_});
    pendingRelease_.reset();
    return true;
  }
  rf::GamePlay* gp = rf::GamePlay::Instance;
  rf::GameView* view = View();
  if (Clock::now() < until_ || !gp || !view) return true;

  switch (phase_) {
    case 0:  // the start screen, once any popup of the first launch is answered
      if (view->CurrentScreen() != Screen::Start) {
        bot_.beforeFrame();
        break;
      }
      shoot("start");
      if (!tap(Control::Skin)) return stop("the skin button is not on the start screen"), false;
      wait(0.9f);
      ++phase_;
      break;
    case 1:
      if (view->CurrentScreen() != Screen::Shop) return stop("the shop did not open"), false;
      shoot("shop");
      tap(Control::ShopClose);
      wait(0.5f);
      ++phase_;
      break;
    case 2:  // a few rings into the level
      if (view->CurrentScreen() != Screen::Playing || !BallAlive(*gp) ||
          gp->GetTierList().size() + kRingsBeforeMidLevel > static_cast<std::size_t>(gp->GetTier())) {
        bot_.beforeFrame();
        break;
      }
      shoot("mid_level");
      if (!tap(Control::OpenExit)) return stop("the pause button is not on screen"), false;
      wait(0.6f);
      ++phase_;
      break;
    case 3:
      if (view->CurrentScreen() != Screen::Pause) return stop("the pause panel did not open"), false;
      shoot("pause");
      tap(Control::CloseExit);
      wait(0.3f);
      ++phase_;
      break;
    case 4:  // on to the win, and its moment in full
      if (!view->WinShowing()) {
        bot_.beforeFrame();
        break;
      }
      sceneAtWin_ = world_.scenesLoaded();
      wait(0.8f);
      ++phase_;
      break;
    case 5:
      shoot("win");
      bot_.setSeekingObstacles(true);
      ++phase_;
      break;
    case 6:  // a later level, until the ball breaks on an obstacle
      if (world_.scenesLoaded() != sceneAtWin_ && view->CurrentScreen() == Screen::Playing && BallAlive(*gp))
        sawBallInPlay_ = true;
      if (!sawBallInPlay_ || BallAlive(*gp)) {
        bot_.beforeFrame();
        break;
      }
      wait(0.25f);
      ++phase_;
      break;
    case 7:
      shoot("death");
      phase_ = kDone;
      return false;
    default:  // kDone: returned above
      return false;
  }
  return phase_ != kDone;
}

}  // namespace app
