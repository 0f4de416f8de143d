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

void Toggle::onPooled() {
  Selectable::onPooled();
  onValueChanged.keepAsBuilt();
  builtOn_ = isOn_;
  builtCheckmark_ = checkmark_.get();
}

// The pool has put the checkmark's active flag back as built, which matches builtOn_.
void Toggle::onReuse() {
  Selectable::onReuse();
  onValueChanged.restoreBuilt();
  isOn_ = builtOn_;
  checkmark_ = Ref<GameObject>(builtCheckmark_);
}

void Toggle::onPointerClick(const PointerEventData&) {
  if (interactable()) setIsOn(!isOn_);
}

}  // namespace eng::ui
