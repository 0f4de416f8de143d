// Process spawning for end-to-end tests.
#include "tests/support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

// Starts child programs with posix_spawn in two ways. RunProcess blocks until the child ends and
// collects its output from files in a temporary folder, which it then removes. RunningProcess
// leaves the child running and gathers its standard output through a pipe: readFor drains the pipe
// into out_, and killAndWait signals the child, drains the rest and reaps it.
extern char** environ;

namespace rf::test {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::filesystem::path MakeTempFolder(const std::string& prefix) {
  std::random_device rd;
  for (;;) {
    auto p = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(rd()));
    // create_directories returns false when the folder already exists, so a name in use leads to
    // another draw; a real error throws and ends the loop.
    if (std::filesystem::create_directories(p)) return p;
  }
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
  ProcessResult r;
  const auto dir = MakeTempFolder("rf-proc");
  const std::string outPath = (dir / "out").string(), errPath = (dir / "err").string();
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  // Files take any amount of output, so the child cannot block on a full pipe while waitpid below
  // waits for it.
  posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> envStore;
  // An extra NAME=value replaces the inherited NAME: a program reads the first of two.
  const auto overridden = [&](const std::string& entry) {
    // The comparison includes the '=': an extra "PATH=/x" drops the inherited "PATH=..." but keeps
    // "PATHEXT=...". An extra entry without '=' replaces nothing.
    for (const auto& e : extraEnv)
      if (const auto eq = e.find('='); eq != std::string::npos && entry.compare(0, eq + 1, e, 0, eq + 1) == 0)
        return true;
    return false;
  };
  for (char** e = environ; *e; ++e)
    if (!overridden(*e)) envStore.emplace_back(*e);
  for (const auto& e : extraEnv) envStore.push_back(e);
  std::vector<char*> env;
  // Pointers are taken only once envStore has stopped growing, as a reallocation would leave them
  // dangling.
  for (auto& e : envStore) env.push_back(e.data());
  env.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], &fa, nullptr, args.data(), env.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit with status 3 gives 3; death by a signal gives -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&fa);
  r.out = ReadFile(outPath);
  r.err = ReadFile(errPath);
  std::filesystem::remove_all(dir);
  return r;
}

RunningProcess::RunningProcess(const std::vector<std::string>& argv) {
  int fds[2];
  if (pipe(fds) != 0) return;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&fa);
  // The parent must drop its own write end, or read would never report end of file after the child
  // exits.
  close(fds[1]);
  outFd_ = fds[0];
}

RunningProcess::~RunningProcess() {
  if (pid_ > 0) killAndWait(SIGKILL);
  if (outFd_ >= 0) close(outFd_);
}

void RunningProcess::readFor(int ms) {
  // A fixed deadline, so output arriving in small pieces cannot stretch the wait: after 300 ms of
  // a 1000 ms call, poll gets at most 700.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  char buf[4096];
  while (outFd_ >= 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0) return;
    pollfd p{outFd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t n = read(outFd_, buf, sizeof buf);
    // End of file or a read error closes the pipe for good; later calls then return at once, which
    // also ends the loop in killAndWait.
    if (n <= 0) {
      close(outFd_);
      outFd_ = -1;
      return;
    }
    out_.append(buf, static_cast<std::size_t>(n));
  }
}

void RunningProcess::killAndWait(int signal) {
  if (pid_ <= 0) return;
  kill(pid_, signal);
  while (outFd_ >= 0) readFor(1000);
  int status = 0;
  // Reaped only after the pipe is drained, so a child still writing its last output is not stuck
  // on a full pipe.
  waitpid(pid_, &status, 0);
  // Keeps the destructor from signalling a number the system may have given to another process.
  pid_ = -1;
}

}  // namespace rf::test
