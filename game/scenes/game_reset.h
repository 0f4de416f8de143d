// Every process-wide object of the game back to how a new process of the game finds it. The
// one list of them: tests, benches and anything that builds the game more than once in one
// process reset through here (tests/game/scenes/game_reset_test.cpp fails on a static the
// list does not name).
#pragma once

namespace rf {

// Leaves the installed store alone: a reset over the same store is a relaunch, over a new
// memory store a fresh install.
void ResetGameState();

}  // namespace rf
