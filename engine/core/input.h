// Pointer input as the platform delivers it: press, move and release in window pixels
// (origin top-left), queued for the frame and read by the UI layer; with it the window's size
// and the safe area a phone's notch, rounded corners and system bars leave.
#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace eng {

struct PointerEvent {
  enum class Type { Press, Move, Release };
  Type type = Type::Move;
  glm::vec2 position{0};  // window pixels, origin top-left
};

// Distances in window pixels from each edge of the window to the part nothing of the device
// covers.
struct Insets {
  float top = 0;
  float right = 0;
  float bottom = 0;
  float left = 0;
  bool operator==(const Insets&) const = default;
};

// The largest share of the window's width or height one inset keeps.
inline constexpr float kMostOfAnEdge = 1.0f / 6.0f;
// The insets held to a window of `window` pixels: none negative (or not a number) and each at
// most a sixth of the window's width or height, so the safe part keeps two thirds of each and a
// usable size whatever a platform reports.
Insets fitInsets(Insets insets, glm::vec2 window);

class Input {
 public:
  void push(const PointerEvent& e);
  // Events of the current frame, in arrival order; cleared when the next frame begins.
  const std::vector<PointerEvent>& events() const { return frameEvents_; }
  glm::vec2 pointerPosition() const { return pointer_; }
  bool pointerDown() const { return down_; }
  glm::vec2 windowSize() const { return windowSize_; }
  void setWindowSize(glm::vec2 size) { windowSize_ = size; }
  // The platform's safe-area insets, fitted to the current window size.
  Insets safeInsets() const { return fitInsets(safeInsets_, windowSize_); }
  // Insets past what fitInsets keeps are logged, once for each new value or window size.
  void setSafeInsets(Insets insets);
  // Desktop keys the platform forwards (Esc, F11) are handled there; games see only pointers.
  void beginFrame();

 private:
  std::vector<PointerEvent> pending_;
  std::vector<PointerEvent> frameEvents_;
  glm::vec2 pointer_{0};
  glm::vec2 windowSize_{1080, 1920};
  Insets safeInsets_;
  glm::vec2 fittedWindow_{0};  // the window size the insets were last checked against
  bool down_ = false;
};

}  // namespace eng
