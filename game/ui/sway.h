// Sways a UI element to and fro between two anchored positions for as long as it is in use (the
// start hint's arrows, the skin on the game-over screen): started anew by each use of a kept HUD.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/core.h"

namespace rf {

class Sway : public eng::Component {
 public:
  glm::vec2 from{0.0f};
  glm::vec2 to{0.0f};
  float seconds = 1.0f;  // one way

  void start() override;
};

}  // namespace rf
