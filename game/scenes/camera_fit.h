// Keeps the tower as wide on screen on every phone: the camera's vertical field of view follows
// the window's aspect so that its horizontal one stays what the scene's field of view gives on
// a 9:16 screen, and the camera tilts so that the ball's spawn stays at the same height of the
// screen (clear of the HUD above it). Taller screens see more sky and tower; a window wider
// than 3:4 keeps the framing of 3:4 and sees more sky at the sides. The framing is the safe
// area's, as the HUD's is: with a notch or system bars the tower sits between them as it sits
// in a window of that size, and the picture still fills the window.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/core.h"

namespace rf {

class CameraFit : public eng::Component {
 public:
  static constexpr float kReferenceAspect = 9.0f / 16.0f;
  static constexpr float kWidestFitAspect = 3.0f / 4.0f;

  float referenceFieldOfView = 48;     // vertical degrees at the reference aspect (scene data)
  glm::vec3 focus{0, 1.99f, -1.286f};  // world point kept at its height on the screen

  // Vertical degrees for a window of this width / height.
  float FieldOfViewFor(float aspect) const;

  void start() override { Fit(); }
  void update(float) override { Fit(); }

 private:
  void Fit();
  bool based_ = false;
  glm::vec2 fittedTo_{0};     // the window the camera was last fitted to
  eng::Insets fittedInsets_;  // and its safe area's insets
  glm::vec3 baseEuler_{0};    // the scene's own aim, made for the reference aspect
};

}  // namespace rf
