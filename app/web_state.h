// What the page can ask the running game: a frame counter and first-frame hook it can wait
// on, and window.ringfallState() — the game's state as JSON — for the browser test and for
// anyone looking in from the console.
#pragma once
#ifdef __EMSCRIPTEN__
#include <cstdint>

#include "engine/core/world.h"

namespace app {

// Defines window.ringfallState(); `world` must outlive the page.
void InstallWebStateQuery(eng::World& world);
// Sets window.ringfallFrames to `frames` (drawn so far) and, on the first, calls
// Module.onFirstFrame when the page gave one; `workMs` is what the game took of that frame,
// kept for the last frames so the state can tell how much of a frame play costs. No allocation.
void PublishFrame(std::uint64_t frames, double workMs);

}  // namespace app
#endif  // __EMSCRIPTEN__
