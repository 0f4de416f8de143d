// touch_link over TouchRotate.
#include "game/ui/touch_link.h"

#include "game/ball/touch_rotate.h"

namespace rf::touch {

// Passes HUD touches on to TouchRotate, looking up the current instance on each call.
void PointerDown(glm::vec2 p) {
  if (TouchRotate* t = TouchRotate::Instance) t->OnPointerDown(p);
}

void PointerUp() {
  if (TouchRotate* t = TouchRotate::Instance) t->OnPointerUp();
}

void SetFirstTouchAction(std::function<void()> action) {
  if (TouchRotate* t = TouchRotate::Instance) t->fristAction = std::move(action);
}

bool RunPendingFirstTouch() {
  TouchRotate* t = TouchRotate::Instance;
  if (!t || !t->fristAction) return false;
  auto action = std::move(t->fristAction);
  // Cleared before the call, so a new first-touch action set by the running one is not wiped.
  t->fristAction = nullptr;
  action();
  return true;
}

}  // namespace rf::touch
