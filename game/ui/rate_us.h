// The rate prompt: five stars, a close button, and the popup's own button (its whole panel).
// Any star, or a tap on the panel, opens the game's store page and closes the prompt.
#pragma once
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace rf {

class RateUs : public eng::Component {
 public:
  static constexpr float kStoreDelay = 0.5f;  // seconds from a star to the store page

  std::vector<eng::ui::Toggle*> rateStarToggle;  // first to last star
  eng::ui::Button* btnClose = nullptr;
  eng::ui::Button* btnPopup = nullptr;  // the popup's own button

  void start() override;
  void onReuse() override { storePending_ = false; }  // its task went with the last use
  // Stars 0..i on, the rest off; the store page half a second later.
  void StarClicked(int i);
  void OpenStoreAndClose();

 private:
  bool storePending_ = false;
};

}  // namespace rf
