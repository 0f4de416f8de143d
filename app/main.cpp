// ringfall: parses the command line and runs the game in a window, headless, or as the bot.
#include <cstdio>
#include <iostream>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // The heap takes address space from the system 16 MiB at a time (pages come only as they are
  // written): start-up and the first level grew it in about 35 steps of 132 KiB, a call into the
  // kernel each, 0.1 to 0.3 ms in all.
  mallopt(M_TOP_PAD, 16 << 20);
#endif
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
