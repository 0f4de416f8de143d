// Loading libringfall_window.so from the executable's own folder.
#include "app/window_backends.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>

namespace app {
namespace {

// Holds the outcome of the one load: either a table and an empty error, or a null table and the
// reason.
struct Loaded {
  const WindowBackends* backends = nullptr;
  std::string error;
};

Loaded Load() {
  std::error_code ec;
  // The link names the running binary itself, so the working directory does not matter.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {nullptr, "cannot tell where the executable is (/proc/self/exe: " + ec.message() + ")"};
  const std::filesystem::path module = exe.parent_path() / "libringfall_window.so";
  // Bound at once: a symbol missing from the executable is told now, not by a crash mid-frame.
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror clears its message once read, so it is called once and kept.
    const char* why = dlerror();
    return {nullptr, "cannot load the window module " + module.string() + ": " + (why ? why : "unknown error")};
  }
  using Entry = const WindowBackends* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(handle, "ringfall_window_backends"));
  if (!entry) return {nullptr, module.string() + " is not ringfall's window module (no ringfall_window_backends)"};
  const WindowBackends* backends = entry();
  // Compared as text, since the two builds' literals have different addresses.
  if (!backends || std::string(backends->version) != RINGFALL_VERSION)
    return {nullptr, module.string() + " comes from ringfall " + (backends ? backends->version : "?") +
                         ", this is " RINGFALL_VERSION};
  // The handle is never closed, because the table and its functions live inside the module.
  return {backends, {}};
}

}  // namespace

const WindowBackends* windowBackends(std::string* error) {
  static std::once_flag once;
  static Loaded loaded;
  // A failed load is remembered too: later calls repeat its error without trying again.
  std::call_once(once, [] { loaded = Load(); });
  if (!loaded.backends && error) *error = loaded.error;
  return loaded.backends;
}

}  // namespace app
#endif
