// RateUs: star triggers, the delayed store page and closing.
#include "game/ui/rate_us.h"

#include "game/services/ads_control.h"

namespace rf {

void RateUs::start() {
  for (std::size_t i = 0; i < rateStarToggle.size(); ++i) {
    eng::ui::Toggle* star = rateStarToggle[i];
    if (!star) continue;
    auto* trigger = star->gameObject().getComponent<eng::ui::ClickTrigger>();
    if (!trigger) trigger = star->gameObject().addComponent<eng::ui::ClickTrigger>();
    const int index = static_cast<int>(i);
    trigger->setTriggers({{eng::ui::TriggerType::PointerClick, [this, index] { StarClicked(index); }}});
  }
  if (btnClose) btnClose->onClick.add([this] { world().destroy(&gameObject()); });
  if (btnPopup) btnPopup->onClick.add([this] { OpenStoreAndClose(); });
}

void RateUs::StarClicked(int i) {
  for (std::size_t j = 0; j < rateStarToggle.size(); ++j)
    if (rateStarToggle[j]) rateStarToggle[j]->setIsOn(static_cast<int>(j) <= i);
  // One choice leads to one store page, however many stars are tapped in the half second.
  if (storePending_) return;
  storePending_ = true;
  // Real time: the prompt answers even while a pause holds game time still.
  world().scheduler().schedule({.delay = kStoreDelay, .unscaled = true, .owner = &gameObject()},
                               [this] { OpenStoreAndClose(); });
}

void RateUs::OpenStoreAndClose() {
  if (gameObject().destroying()) return;
  if (AdsControl* ads = AdsControl::Instance) ads->openAPPinMarket(AdsControl::appPkg);
  world().destroy(&gameObject());
}

}  // namespace rf
