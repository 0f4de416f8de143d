// touch_link over TouchRotate.
#include "game/ui/touch_link.h"

#if __has_include("game/ball/touch_rotate.h")
#include "game/ball/touch_rotate.h"
#define RF_TOUCH_ROTATE 1
#endif

namespace rf::touch {

#if RF_TOUCH_ROTATE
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
  t->fristAction = nullptr;
  action();
  return true;
}
#else
void PointerDown(glm::vec2) {}
void PointerUp() {}
void SetFirstTouchAction(std::function<void()>) {}
bool RunPendingFirstTouch() { return false; }
#endif

}  // namespace rf::touch
