// Who holds the application pause. The game stands still while anyone holds it, and each
// holder lets go of its own hold only: an ad closing in a window without focus, or the focus
// coming back while an ad plays, leaves the game paused.
#pragma once
#include <cstdint>

namespace eng {

enum class PauseHolder : std::uint8_t {
  Focus,   // the window lost focus or was minimised
  Page,    // the browser page is hidden
  Ad,      // a full-screen ad has the screen
  Halted,  // the page's game stands until the page starts again (its graphics lost, or the
           // game opened in another tab)
};

class PauseHolds {
 public:
  // Returns whether the pause as a whole began or ended.
  bool set(PauseHolder who, bool held) {
    const bool before = any();
    const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(who));
    bits_ = held ? static_cast<std::uint8_t>(bits_ | bit) : static_cast<std::uint8_t>(bits_ & ~bit);
    return any() != before;
  }
  bool any() const { return bits_ != 0; }

 private:
  std::uint8_t bits_ = 0;
};

}  // namespace eng
