// The system browser on desktop (posix_spawnp of xdg-open) and on the web (window.open).
#include "engine/sdk/system_browser.h"

#include <cctype>
#include <cerrno>

#include "engine/core/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>

#include <thread>
// Checks a web address, then hands it to a spawned program on desktop or to a new window on the
// web. openUrl filters through isOpenableUrl before either path, so a refused address reaches
// neither. The desktop program's name is one shared string, which setBrowserProgram replaces for
// later calls.
extern char** environ;
#endif

namespace eng::sdk {

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(int, rf_open_window, (const char* url), {
  const w = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
  return w === null ? 0 : 1;
});
// clang-format on
#endif

namespace {
std::string& browserProgram() {
  static std::string p = "xdg-open";
  return p;
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
  std::size_t i = 0;
  for (; prefix[i]; ++i)
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

bool isOpenableUrl(const std::string& url) {
  std::size_t rest = 0;
  if (startsWithNoCase(url, "https://"))
    rest = 8;
  else if (startsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  if (url.size() == rest) return false;  // no host
  // Read as unsigned, UTF-8 bytes from 0x80 up pass; as negative chars they would count as control
  // characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

void setBrowserProgram(const std::string& program) { browserProgram() = program; }

bool openUrl(const std::string& url) {
  if (!isOpenableUrl(url)) {
    log::warn("browser: refused to open a non-web address (only http:// and https:// are opened)");
    return false;
  }
#ifdef __EMSCRIPTEN__
  if (!rf_open_window(url.c_str())) {
    log::warn("browser: the page did not allow a new window");
    return false;
  }
  log::info("browser: opened " + url);
  return true;
#else
  const std::string program = browserProgram();
  // An argument vector needs writable char pointers, hence the copy.
  std::string arg = url;
  char* argv[] = {const_cast<char*>(program.c_str()), arg.data(), nullptr};
  pid_t pid = 0;
  // The error number is the return value, not errno. Zero means the process was started, not that
  // a page opened.
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    log::warn("browser: cannot start " + program + " (error " + std::to_string(rc) + ")");
    return false;
  }
  // Reap the launcher in the background so it leaves no zombie; the game does not wait.
  std::thread([pid] {
    int status = 0;
    // A wait interrupted by a signal is repeated; any other result ends the thread.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  log::info("browser: opening " + url);
  return true;
#endif
}

}  // namespace eng::sdk
