// The headless platform: no window, no sound; fixed frames (1/60 s unless told otherwise) as
// fast as the machine allows, with pointer input scripted by frame number.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/safe_area.h"

namespace eng {

struct ScriptedPointer {
  std::uint64_t frame = 0;  // delivered before this frame runs
  PointerEvent event;
};

class HeadlessPlatform {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  explicit HeadlessPlatform(World& world, glm::vec2 windowSize = {1080, 1920});
  // A slower device's frames (e.g. 1/20 s) replay what a phone's browser sees at that rate.
  void setFrameSeconds(float seconds) { frameSeconds_ = seconds; }
  // The safe area the run simulates, asked each frame (none: no insets).
  void setSafeArea(std::unique_ptr<SafeArea> source) { safeArea_ = std::move(source); }
  void script(const ScriptedPointer& p) { script_.push_back(p); }
  // Runs one frame; the hook (if any) runs before it, e.g. the autoplay bot.
  void frame();
  // Runs frames until `stop` returns true or `maxFrames` ran; returns the frames run.
  std::uint64_t run(std::uint64_t maxFrames, const std::function<bool()>& stop = {});
  void setBeforeFrame(std::function<void()> hook) { beforeFrame_ = std::move(hook); }
  std::uint64_t framesRun() const { return frames_; }

 private:
  World& world_;
  std::vector<ScriptedPointer> script_;
  std::size_t nextScripted_ = 0;
  std::function<void()> beforeFrame_;
  std::unique_ptr<SafeArea> safeArea_;
  std::uint64_t frames_ = 0;
  float frameSeconds_ = kFrameSeconds;
};

}  // namespace eng
