// The autoplay bot: plays through the same pointer input as a player (press, drags of at most
// a finger's pixels per frame, release), reading the tower from the game's objects, and
// answers every screen.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "app/screen_answers.h"
#include "engine/core/core.h"

namespace eng {
class Collider;
}
namespace rf {
class PlatformObj;
}

namespace app {

class AutoplayBot {
 public:
  explicit AutoplayBot(eng::World& world);
  // Queues this frame's pointer events.
  void beforeFrame();

  int pressesOnButtons() const { return buttonPresses_; }
  // Steers the ball onto the top ring's obstacles instead of around them (the screenshot
  // tour's death).
  void setSeekingObstacles(bool on) { seekObstacles_ = on; }

 private:
  bool answerScreens();
  void steer();
  std::optional<float> targetYaw();  // world yaw to bring under the ball
  void scanTower();
  bool landingIsDeadly(glm::vec3 ball, float degrees) const;
  bool wallInTheWay(glm::vec3 ball, float degrees) const;
  void press(glm::vec2 at);
  void moveTo(glm::vec2 at);
  void release();
  void tap(glm::vec2 at);

  eng::World& world_;
  ScreenAnswers screens_;
  std::optional<glm::vec2> pendingRelease_;  // a tap is a press, then a release next frame
  bool down_ = false;
  glm::vec2 pointer_{540, 1500};
  int cooldown_ = 0;  // frames to wait after a tap before the next one
  int buttonPresses_ = 0;
  std::uint64_t frame_ = 0;
  bool seekObstacles_ = false;
  int scene_ = -1;
  std::vector<eng::Ref<eng::Collider>> deadly_;  // the top ring's obstacles
  std::vector<eng::Ref<eng::Collider>> walls_;
  std::vector<eng::Collider*> scratch_;
  eng::Ref<rf::PlatformObj> scannedRing_;
  int scannedScene_ = -1;
};

}  // namespace app
