// Start-up in one place: data folder, log, store, assets, back-ends, then the frame loop.
#pragma once
#include "app/options.h"

namespace app {

// Returns the process exit status: 0 when the run ended as asked, 1 on a fatal start-up error
// (one clear line on standard error).
int run(const Options& options, const char* argv0);

}  // namespace app
