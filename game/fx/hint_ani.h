// The floating hint message ("PERFECT", "+1", a sign-in reward): drifts for 1 s from just
// below the centre, then goes back to its pool after 3 s.
#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace rf {

class HintAni : public eng::Component {
 public:
  static constexpr float kMoveSeconds = 1.0f;
  static constexpr float kLifeSeconds = 3.0f;
  static constexpr glm::vec2 kStart{0, -389};  // canvas units from the HUD centre
  static constexpr glm::vec2 kEnd{0, -589};
  static constexpr float kFontSize = 110;  // a word or two on one line
  // A sentence (a save problem) wraps and shrinks, down to this, rather than run off the sides.
  static constexpr float kSmallestFontSize = 44;

  eng::ui::UiRect* rct = nullptr;  // the message's rect
  eng::ui::Text* txtMessage = nullptr;

  void Init(const std::string& message);
  void onReuse() override { release_ = 0; }  // its task went with the last use

 private:
  eng::TaskId release_ = 0;
};

}  // namespace rf
