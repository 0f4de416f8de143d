// Where a back-end learns the window's safe area: the insets a phone's notch, rounded corners
// and system bars take from each edge. The browser reads them from the page (CSS
// env(safe-area-inset-*)); desktop and headless runs are given them (--safe-area), so a notch
// can be tried without a phone. The platform asks once a frame and hands them to Input.
#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/input.h"

namespace eng {

class SafeArea {
 public:
  virtual ~SafeArea() = default;
  // The insets, in pixels of a window (drawing buffer) of `windowPixels`.
  virtual Insets insets(glm::vec2 windowPixels) = 0;
};

// The same insets for every window size.
class FixedSafeArea : public SafeArea {
 public:
  explicit FixedSafeArea(Insets insets) : insets_(insets) {}
  Insets insets(glm::vec2) override { return insets_; }

 private:
  Insets insets_;
};

}  // namespace eng
