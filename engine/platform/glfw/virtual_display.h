// A private X server (Xvfb) for window tests and benchmarks on machines without a screen:
// started on a free display number, DISPLAY pointed at it, stopped on destruction.
// Desktop Linux only.
#pragma once
#include <memory>
#include <string>

namespace eng {

class VirtualDisplay {
 public:
  // True when an `Xvfb` executable is on the PATH.
  static bool available();
  // Starts a `width` x `height` x 24 screen; nullptr with the reason in *error on failure.
  static std::unique_ptr<VirtualDisplay> start(int width = 1280, int height = 1024, std::string* error = nullptr);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  int number() const { return number_; }  // the N of DISPLAY=:N

 private:
  VirtualDisplay() = default;
  int pid_ = -1;
  int number_ = -1;
  bool hadDisplay_ = false;
  std::string previousDisplay_;
};

}  // namespace eng
