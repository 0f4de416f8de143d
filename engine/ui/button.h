// Buttons: onClick listeners run when a press that started on the button is released over
// it, while it is interactable.
#pragma once
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace eng::ui {

class Button : public Selectable {
 public:
  UiEvent<> onClick;

  void onPointerClick(const PointerEventData& e) override;
  void onPooled() override {
    Selectable::onPooled();
    onClick.keepAsBuilt();
  }
  void onReuse() override {
    Selectable::onReuse();
    onClick.restoreBuilt();
  }
};

}  // namespace eng::ui
