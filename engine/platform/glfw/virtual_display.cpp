// Xvfb launch through -displayfd, which lets the server pick a free display itself.
#include "engine/platform/glfw/virtual_display.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace eng {

// Walks the PATH entries in order and stops at the first executable Xvfb. Empty entries are
// skipped, and an unset PATH falls back to the two usual system directories.
bool VirtualDisplay::available() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((std::filesystem::path(dir) / "Xvfb").c_str(), X_OK) == 0) return true;
  return false;
}

// DISPLAY changes only after the server has reported its number, so a failed start leaves the
// environment as it was.
std::unique_ptr<VirtualDisplay> VirtualDisplay::start(int width, int height, std::string* error) {
  auto failWith = [&](const std::string& why) {
    if (error) {
      *error = "Xvfb: ";
      error->append(why);
    }
    return nullptr;
  };
  if (!available()) return failWith("not installed (no Xvfb on the PATH)");
  int fds[2];
  if (::pipe(fds) != 0) return failWith("cannot make a pipe");
  // The write end stays open across exec, so the server can be told its descriptor number as text.
  const std::string fdText = std::to_string(fds[1]);
  std::string screen = std::to_string(width);
  screen.append("x").append(std::to_string(height)).append("x24");
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return failWith("cannot fork");
  }
  // The child leaves through _exit if exec fails, so the parent's exit handlers do not run twice.
  // Its end of the pipe then closes, and the parent reads end of file.
  if (pid == 0) {
    ::close(fds[0]);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    ::execlp("Xvfb", "Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  // The server writes "N\n" once it listens; give it ten seconds.
  std::string number;
  pollfd pfd{fds[0], POLLIN, 0};
  // The number may arrive in pieces, "1" and then "2\n" for display 12, so only the newline marks
  // it complete.
  while (number.find('\n') == std::string::npos && ::poll(&pfd, 1, 10000) > 0) {
    char buf[16];
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int shown = -1;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), shown);
  // Digits must run right up to the newline: "99\n" gives 99, while "99x\n" is refused and the
  // child is stopped and reaped.
  if (number.find('\n') == std::string::npos || ec != std::errc{} || *end != '\n' || shown < 0) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    return failWith(number.empty() ? "did not start" : "did not name its display (\"" + number + "\")");
  }
  std::unique_ptr<VirtualDisplay> d(new VirtualDisplay());
  d->pid_ = pid;
  d->number_ = shown;
  // An unset DISPLAY is told apart from an empty one, so the destructor can restore either.
  if (const char* old = std::getenv("DISPLAY")) {
    d->hadDisplay_ = true;
    d->previousDisplay_ = old;
  }
  std::string display = ":";
  display.append(std::to_string(d->number_));
  ::setenv("DISPLAY", display.c_str(), 1);
  return d;
}

// Overlapping instances must be destroyed in reverse order of starting, as each puts back the
// DISPLAY it found.
VirtualDisplay::~VirtualDisplay() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  if (hadDisplay_)
    ::setenv("DISPLAY", previousDisplay_.c_str(), 1);
  else
    ::unsetenv("DISPLAY");
}

}  // namespace eng

#endif  // __EMSCRIPTEN__
