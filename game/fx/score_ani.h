// The floating "+N" score text: shown white, darkens over 0.8 s, then goes back to its pool.
#pragma once
#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace rf {

class ScoreAni : public eng::Component {
 public:
  static constexpr float kSeconds = 0.8f;

  eng::ui::Text* txt = nullptr;  // the text that fades

  // Starts the animation; `scoreLabel` is the HUD's score text (the animation does not use it).
  void Init(eng::Transform* scoreLabel);
};

}  // namespace rf
