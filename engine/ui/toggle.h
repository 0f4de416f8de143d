// Toggles: a click flips isOn; the checkmark object is active exactly while on.
#pragma once
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace eng::ui {

class Toggle : public Selectable {
 public:
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Listeners hear a change only (setting the same value again is silent).
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  GameObject* checkmark() const { return checkmark_.get(); }
  void setCheckmark(GameObject* mark);

  void onPointerClick(const PointerEventData& e) override;
  void onPooled() override;
  void onReuse() override;

 private:
  void showCheckmark();
  bool isOn_ = false;
  Ref<GameObject> checkmark_;
  bool builtOn_ = false;
  GameObject* builtCheckmark_ = nullptr;  // an object of the same pooled tree
};

}  // namespace eng::ui
