// Opening the driver ourselves, never to be unloaded: the GL loader's own dlclose at exit then
// leaves it mapped, and the stacks of its allocations keep their module's name.
#include "tests/support/gl_driver.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace rf::test {

void KeepGlDriverLoaded() {
  static bool done = false;
  if (done) return;
  done = true;
  std::string dirs = "/usr/lib/x86_64-linux-gnu/dri:/usr/lib/aarch64-linux-gnu/dri:/usr/lib64/dri:/usr/lib/dri";
  if (const char* own = std::getenv("LIBGL_DRIVERS_PATH")) dirs = std::string(own) + ":" + dirs;
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string path = dirs.substr(start, end - start) + "/swrast_dri.so";
    if (dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE)) return;
    start = end + 1;
  }
}

}  // namespace rf::test
