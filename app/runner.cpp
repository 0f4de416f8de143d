// Start-up and the frame loop.
#include "app/runner.h"

#include <iostream>

#include "engine/core/core.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/resources/resources.h"

namespace app {

int run(const Options& options, const char* argv0) {
  if (!eng::resources::locateAssetRoot(argv0, options.assetsDir)) {
    std::cerr << "ringfall: cannot find the game's assets (looked beside " << argv0
              << "; use --assets DIR or RINGFALL_ASSETS)\n";
    return 1;
  }
  eng::World world;
  if (options.seed) world.random().reseed(*options.seed);
  eng::HeadlessPlatform platform(world);
  const std::uint64_t frames = options.frames.value_or(600);
  platform.run(frames);
  return 0;
}

}  // namespace app
