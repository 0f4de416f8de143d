// Pressed, normal and disabled looks of buttons and toggles.
#include "engine/ui/selectable.h"

#include "engine/ui/ui_rect.h"

namespace eng::ui {

void Selectable::setInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  applyLook();
}

void Selectable::setLook(const SelectableLook& look) {
  look_ = look;
  applyLook();
}

Graphic* Selectable::targetGraphic() const {
  // Once a target was set explicitly, the element's own graphic is not used even as a fallback.
  if (explicitTarget_) return target_.get();
  UiRect* r = rectIfAlive();
  return r ? r->graphic() : nullptr;
}

void Selectable::setTargetGraphic(Graphic* g) {
  // Must run before target_ changes, because targetGraphic() reads it. Without the reset the old
  // graphic would keep its pressed or disabled tint.
  if (Graphic* old = targetGraphic()) old->setTint(glm::vec4(1.0f));
  target_ = Ref<Graphic>(g);
  explicitTarget_ = true;
  applyLook();
}

void Selectable::onPointerDown(const PointerEventData&) {
  pressed_ = true;
  inside_ = true;
  applyLook();
}

void Selectable::onPointerUp(const PointerEventData&) {
  pressed_ = false;
  inside_ = false;
  applyLook();
}

void Selectable::onPointerDrag(const PointerEventData& e) {
  // Only crossing the edge changes the look. pressed_ stays set while the pointer is outside, so
  // sliding back in shows the pressed look again.
  if (!pressed_ || inside_ == e.insidePressTarget) return;
  inside_ = e.insidePressTarget;
  applyLook();
}

void Selectable::onDisable() {
  pressed_ = inside_ = false;
  applyLook();
}

void Selectable::onPooled() {
  builtLook_ = look_;
  builtTarget_ = target_.get();
  builtExplicitTarget_ = explicitTarget_;
  builtInteractable_ = interactable_;
}

void Selectable::onReuse() {
  UiBehaviour::onReuse();
  look_ = builtLook_;
  target_ = Ref<Graphic>(builtTarget_);
  explicitTarget_ = builtExplicitTarget_;
  interactable_ = builtInteractable_;
  // The look is not applied here; onEnable() and graphicAttached() do that.
  pressed_ = inside_ = false;
}

void Selectable::applyLook() {
  // Presses are recorded even while not interactable, but the disabled tint wins and the scale
  // stays at 1.
  const bool held = interactable_ && pressed_ && inside_;
  if (Graphic* g = targetGraphic()) g->setTint(!interactable_ ? look_.disabled : held ? look_.pressed : look_.normal);
  if (UiRect* r = rectIfAlive()) r->setVisualScale(held ? look_.pressedScale : 1.0f);
}

}  // namespace eng::ui
