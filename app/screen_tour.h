// The screenshot tour (--shots DIR): plays the real game in its window through the moments the
// README shows, saving each as DIR/<name>.png: the start screen, the shop, a level in play, the
// pause panel, a win and a death. The autoplay bot plays between the shots.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "engine/core/core.h"
#include "engine/render/image.h"
#include "game/ui/game_view.h"

namespace app {

class ScreenTour {
 public:
  static constexpr const char* kShots[] = {"start", "shop", "mid_level", "pause", "win", "death"};
  static constexpr int kFirstLevel = 7;  // 0-based: the tour plays from the eighth level

  // Sets the player's level to kFirstLevel when lower (the tour runs on a data folder of its own).
  ScreenTour(eng::World& world, std::filesystem::path dir, std::function<eng::Image()> capture);
  // Queues this frame's input; false once every shot is taken or the tour stopped.
  bool beforeFrame();
  // The shots not taken, and why the tour stopped early ("" when it did not).
  std::vector<std::string> missing() const;
  const std::string& failure() const { return failure_; }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr int kDone = 100;

  bool tap(rf::GameView::Control control);
  void shoot(const char* name);
  void stop(const std::string& why);
  void wait(float seconds);

  eng::World& world_;
  std::filesystem::path dir_;
  std::function<eng::Image()> capture_;
  AutoplayBot bot_;
  int phase_ = 0;
  Clock::time_point until_;
  Clock::time_point gaveUpAt_;
  std::optional<glm::vec2> pendingRelease_;
  int sceneAtWin_ = -1;
  bool sawBallInPlay_ = false;  // in a level after the win
  std::vector<std::string> taken_;
  std::string failure_;
};

}  // namespace app
