// The HUD's line to the tower's drag input (TouchRotate): presses and releases from the input
// surface, and the pending first-touch action. Each does nothing while no TouchRotate exists.
#pragma once
#include <functional>
#include <glm/glm.hpp>

namespace rf::touch {

void PointerDown(glm::vec2 windowPixel);
void PointerUp();
void SetFirstTouchAction(std::function<void()> action);
// Runs and clears a first-touch action still pending; false when there was none.
bool RunPendingFirstTouch();

}  // namespace rf::touch
