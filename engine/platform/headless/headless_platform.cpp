// Headless frame driver.
#include "engine/platform/headless/headless_platform.h"

#include <algorithm>

namespace eng {

// Steps a world without a window: each frame hands over due scripted pointers, then the safe
// insets, then runs the hook, and only then advances the world, so that frame sees all three.
HeadlessPlatform::HeadlessPlatform(World& world, glm::vec2 windowSize) : world_(world) {
  world_.input().setWindowSize(windowSize);
}

void HeadlessPlatform::frame() {
  // Stable, so a press and a release scripted for the same frame keep the order they were added
  // in.
  if (nextScripted_ == 0 && !script_.empty())
    std::stable_sort(script_.begin(), script_.end(),
                     [](const ScriptedPointer& a, const ScriptedPointer& b) { return a.frame < b.frame; });
  while (nextScripted_ < script_.size() && script_[nextScripted_].frame <= frames_)
    world_.input().push(script_[nextScripted_++].event);
  if (safeArea_) world_.input().setSafeInsets(safeArea_->insets(world_.input().windowSize()));
  if (beforeFrame_) beforeFrame_();
  world_.frame(frameSeconds_);
  ++frames_;
}

std::uint64_t HeadlessPlatform::run(std::uint64_t maxFrames, const std::function<bool()>& stop) {
  std::uint64_t n = 0;
  while (n < maxFrames) {
    if (stop && stop()) break;
    frame();
    ++n;
  }
  return n;
}

}  // namespace eng
