// Toggle state and its checkmark.
#include "engine/ui/toggle.h"

namespace eng::ui {

void Toggle::setIsOn(bool on) {
  if (isOn_ == on) return;
  setIsOnWithoutNotify(on);
  onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  showCheckmark();
}

void Toggle::setCheckmark(GameObject* mark) {
  checkmark_ = Ref<GameObject>(mark);
  showCheckmark();
}

void Toggle::showCheckmark() {
  if (GameObject* m = checkmark_.get()) m->setActive(isOn_);
}

void Toggle::onPointerClick(const PointerEventData&) {
  if (interactable()) setIsOn(!isOn_);
}

}  // namespace eng::ui
