// Pointer event queue and the safe area's insets.
#include "engine/core/input.h"

#include <algorithm>

namespace eng {

namespace {
// Both insets of one axis, shrunk together when they would leave less than half of `extent`.
void fitPair(float& a, float& b, float extent) {
  const float room = std::max(extent, 0.0f) * 0.5f;
  a = a > 0 ? std::min(a, room) : 0;  // NaN fails the test too
  b = b > 0 ? std::min(b, room) : 0;
  if (a + b > room) {
    const float k = room / (a + b);
    a *= k;
    b *= k;
  }
}
}  // namespace

Insets fitInsets(Insets insets, glm::vec2 window) {
  fitPair(insets.top, insets.bottom, window.y);
  fitPair(insets.left, insets.right, window.x);
  return insets;
}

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
