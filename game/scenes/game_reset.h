// The game's process-wide state back to a fresh install on a memory store: for tests and
// benches that build the game more than once in one process.
#pragma once

namespace rf {

void ResetGameState();

}  // namespace rf
