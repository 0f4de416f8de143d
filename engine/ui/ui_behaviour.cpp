// UI components find (or add) their object's UiRect and register with it.
#include "engine/ui/ui_behaviour.h"

#include <cassert>

#include "engine/core/game_object.h"
#include "engine/ui/ui_rect.h"

namespace eng::ui {

UiRect& UiBehaviour::rect() const {
  UiRect* r = rect_.get();
  assert(r && "UI component used before onCreate or after its UiRect was destroyed");
  return *r;
}

void UiBehaviour::onCreate() {
  UiRect* r = gameObject().getComponent<UiRect>();
  if (!r) r = gameObject().addComponent<UiRect>();
  rect_ = Ref<UiRect>(r);
  ownRect_ = r;
  r->attach(this);
}

void UiBehaviour::onReuse() { rect_ = Ref<UiRect>(ownRect_); }

void UiBehaviour::onDestroy() {
  if (UiRect* r = rect_.get()) r->detach(this);
  rect_.reset();
  ownRect_ = nullptr;
}

}  // namespace eng::ui
