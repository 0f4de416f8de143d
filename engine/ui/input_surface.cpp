// Input surface press, drag and release.
#include "engine/ui/input_surface.h"

#include "engine/ui/ui_rect.h"

namespace eng::ui {

void InputSurface::onCreate() {
  UiBehaviour::onCreate();
  rect().stretch();
}

// Listeners added after this point do not outlive reuse, since onReuse() goes back to the set kept
// here.
void InputSurface::onPooled() {
  onPress.keepAsBuilt();
  onRelease.keepAsBuilt();
  onDrag.keepAsBuilt();
}

void InputSurface::onReuse() {
  UiBehaviour::onReuse();
  onPress.restoreBuilt();
  onRelease.restoreBuilt();
  onDrag.restoreBuilt();
  down_ = false;
  pointer_ = pressAt_ = glm::vec2(0.0f);
}

void InputSurface::onPointerDown(const PointerEventData& e) {
  down_ = true;
  // State is stored before the event is invoked, so a listener that reads isDown() or
  // pointerPosition() sees this press.
  pointer_ = pressAt_ = e.position;
  onPress.invoke(e.position);
}

void InputSurface::onPointerUp(const PointerEventData& e) {
  down_ = false;
  // pressAt_ stays as it was, so a release listener can still measure the distance from the press.
  pointer_ = e.position;
  onRelease.invoke(e.position);
}

void InputSurface::onPointerDrag(const PointerEventData& e) {
  pointer_ = e.position;
  onDrag.invoke(e.position);
}

}  // namespace eng::ui
