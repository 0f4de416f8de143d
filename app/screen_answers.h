// How the bot answers the screens: the pixel to tap next when a popup, the game-over screen,
// the start screen or an ad card waits for an answer. Alternates its choices (close or accept
// the try-on, rate or close the prompt, yes or no to consent) so runs walk every path.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/core.h"

namespace app {

class ScreenAnswers {
 public:
  explicit ScreenAnswers(eng::World& world) : world_(world) {}
  // A tap to make now, or nullopt when play goes on (the bot steers then).
  std::optional<glm::vec2> next();
  // True while the start screen waits for its first touch.
  bool waitingForFirstTouch() const { return startScreen_; }

 private:
  eng::World& world_;
  bool startScreen_ = false;
  int tryOns_ = 0;
  int rates_ = 0;
  bool starTapped_ = false;  // on the rate prompt shown now
  int consents_ = 0;
  int levelStarts_ = 0;
  int lastScene_ = -1;
  bool shoppedThisLevel_ = false;
  int boughtSkin_ = -1;
};

}  // namespace app
