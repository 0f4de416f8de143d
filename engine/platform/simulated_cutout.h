// A simulated phone's cutouts, drawn: where --safe-area says the device takes part of the
// window, a window run shades those strips (a status bar's tint) and puts a black notch in the
// middle of the top one, as a phone's screen would show it. Over everything, and no press stops
// at it: the game under it still hears the finger, as a real phone's status bar lets it.
#pragma once
#include "engine/core/core.h"

namespace eng {

// The shading as a canvas of its own that survives scene loads; nothing for zero insets or a
// world without a UiSystem. The insets are window pixels.
GameObject* showSimulatedCutout(World& world, const Insets& insets);

}  // namespace eng
