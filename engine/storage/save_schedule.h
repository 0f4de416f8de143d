// When the store in use commits, as the frame sees it: once a frame its own schedule (at most
// a second after a change), and at once when the game stands still: a pause (time scale 0),
// the application losing focus or going to the back, and a scene load (leaving a level).
#pragma once
#include "engine/core/world.h"

namespace eng {

class SaveSchedule final : public System {
 public:
  void lateUpdate(World& world, float dt, float unscaledDt) override;
  void sceneLoaded(World& world) override;
  void applicationPaused(World& world, bool paused) override;

 private:
  bool stillLastFrame_ = false;
};

}  // namespace eng
