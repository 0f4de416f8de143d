// Pointer event queue and the safe area's insets.
#include "engine/core/input.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace eng {

namespace {
// At most a sixth of `extent`: a phone's notch, bar or rounded corner takes a tenth at most, and
// past that the HUD and the play field would shrink to nothing.
float fitEdge(float inset, float extent) {
  return inset > 0 ? std::min(inset, std::max(extent, 0.0f) * kMostOfAnEdge) : 0;  // NaN fails the test too
}

// Compared as bits: a platform's NaN, never equal to itself, would otherwise be news every frame.
bool sameBits(const Insets& a, const Insets& b) {
  // memcpy, not std::bit_cast: the browser build's C++ library has none.
  const auto bits = [](float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  return bits(a.top) == bits(b.top) && bits(a.right) == bits(b.right) && bits(a.bottom) == bits(b.bottom) &&
         bits(a.left) == bits(b.left);
}
}  // namespace

Insets fitInsets(Insets insets, glm::vec2 window) {
  return {fitEdge(insets.top, window.y), fitEdge(insets.right, window.x), fitEdge(insets.bottom, window.y),
          fitEdge(insets.left, window.x)};
}

void Input::setSafeInsets(Insets insets) {
  if (sameBits(insets, safeInsets_) && windowSize_ == fittedWindow_) return;
  safeInsets_ = insets;
  fittedWindow_ = windowSize_;
  const Insets fitted = fitInsets(insets, windowSize_);
  if (fitted == insets) return;
  const auto list = [](const Insets& in) {
    char text[96];
    std::snprintf(text, sizeof text, "top %g, right %g, bottom %g, left %g", in.top, in.right, in.bottom, in.left);
    return std::string(text);
  };
  log::warn("safe area: " + list(insets) + " pixels of a " + std::to_string(static_cast<int>(windowSize_.x)) + "x" +
            std::to_string(static_cast<int>(windowSize_.y)) + " window held to " + list(fitted) +
            ": an edge keeps at most a sixth of the window clear");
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
