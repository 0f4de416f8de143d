// ringfall: parses the command line and runs the game in a window, headless, or as the bot.
#include <cstdio>
#include <iostream>

#include "app/options.h"
#include "app/runner.h"
#include "engine/core/heap.h"

int main(int argc, char** argv) {
  eng::prepareHeap();
  std::string error;
  auto options = app::parseOptions(argc, argv, error);
  if (!options) {
    std::cerr << error << '\n';
    return 2;
  }
  if (options->help) {
    std::cout << app::usageText();
    return 0;
  }
  if (options->version) {
    std::cout << "ringfall " << RINGFALL_VERSION << '\n';
    return 0;
  }
  return app::run(*options, argv[0]);
}
