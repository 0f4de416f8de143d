// The autoplay bot: plays through the same pointer input as a player (press, drags of at most
// a finger's pixels per frame, release), reading the tower from the game's objects, and
// answers every screen.
#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/core.h"

namespace app {

class AutoplayBot {
 public:
  explicit AutoplayBot(eng::World& world);
  // Queues this frame's pointer events.
  void beforeFrame();

  int pressesOnButtons() const { return buttonPresses_; }

 private:
  bool answerScreens();
  void steer();
  std::optional<float> targetYaw();  // world yaw to bring under the ball
  bool pathIsSafe(float fromYaw, float degrees) const;
  void press(glm::vec2 at);
  void moveTo(glm::vec2 at);
  void release();
  void tap(glm::vec2 at);

  eng::World& world_;
  bool down_ = false;
  glm::vec2 pointer_{540, 1500};
  int cooldown_ = 0;  // frames to wait after a tap before the next one
  int buttonPresses_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace app
