// Keeps the tower as wide on screen on every phone: the camera's vertical field of view follows
// the window's aspect so that its horizontal one stays what the scene's field of view gives on
// a 9:16 screen. Taller screens see more sky and tower, wider ones see the tower as large.
#pragma once
#include "engine/core/core.h"

namespace rf {

class CameraFit : public eng::Component {
 public:
  static constexpr float kReferenceAspect = 9.0f / 16.0f;

  float referenceFieldOfView = 48;  // vertical degrees at the reference aspect (scene data)

  // Vertical degrees for a window of this width / height.
  float FieldOfViewFor(float aspect) const;

  void start() override { Fit(); }
  void update(float) override { Fit(); }

 private:
  void Fit();
};

}  // namespace rf
