// Button clicks.
#include "engine/ui/button.h"

namespace eng::ui {

void Button::onPointerClick(const PointerEventData&) {
  if (interactable()) onClick.invoke();
}

}  // namespace eng::ui
