// Pointer input as the platform delivers it: press, move and release in window pixels
// (origin top-left), queued for the frame and read by the UI layer.
#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace eng {

struct PointerEvent {
  enum class Type { Press, Move, Release };
  Type type = Type::Move;
  glm::vec2 position{0};  // window pixels, origin top-left
};

class Input {
 public:
  void push(const PointerEvent& e);
  // Events of the current frame, in arrival order; cleared when the next frame begins.
  const std::vector<PointerEvent>& events() const { return frameEvents_; }
  glm::vec2 pointerPosition() const { return pointer_; }
  bool pointerDown() const { return down_; }
  glm::vec2 windowSize() const { return windowSize_; }
  void setWindowSize(glm::vec2 size) { windowSize_ = size; }
  // Desktop keys the platform forwards (Esc, F11) are handled there; games see only pointers.
  void beginFrame();

 private:
  std::vector<PointerEvent> pending_;
  std::vector<PointerEvent> frameEvents_;
  glm::vec2 pointer_{0};
  glm::vec2 windowSize_{1080, 1920};
  bool down_ = false;
};

}  // namespace eng
