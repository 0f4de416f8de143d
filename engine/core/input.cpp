// Pointer event queue.
#include "engine/core/input.h"

namespace eng {

void Input::push(const PointerEvent& e) { pending_.push_back(e); }

void Input::beginFrame() {
  frameEvents_.swap(pending_);
  pending_.clear();
  for (const PointerEvent& e : frameEvents_) {
    pointer_ = e.position;
    if (e.type == PointerEvent::Type::Press) down_ = true;
    if (e.type == PointerEvent::Type::Release) down_ = false;
  }
}

}  // namespace eng
