// Runs the real executable for end-to-end tests: an argument vector (no shell), output
// captured through files, the exit status.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace rf::test {

struct ProcessResult {
  int exitCode = -1;  // -1 when the process could not start or was killed
  std::string out;
  std::string err;
};

// `extraEnv`: NAME=value entries added to the inherited environment, each replacing its NAME there.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {});

// A child left running, its standard output read as it comes (standard error is discarded).
class RunningProcess {
 public:
  explicit RunningProcess(const std::vector<std::string>& argv);
  ~RunningProcess();  // kills the child if it still runs
  RunningProcess(const RunningProcess&) = delete;
  RunningProcess& operator=(const RunningProcess&) = delete;

  int pid() const { return pid_; }
  // Reads what the child wrote for up to `ms` milliseconds, or until it closes its output.
  void readFor(int ms);
  // Sends `signal`, then reads the rest of the output and reaps the child.
  void killAndWait(int signal);
  const std::string& out() const { return out_; }

 private:
  int pid_ = -1;
  int outFd_ = -1;
  std::string out_;
};
// A new empty folder under the system's temp folder.
std::filesystem::path MakeTempFolder(const std::string& prefix);
std::string ReadFile(const std::filesystem::path& p);

}  // namespace rf::test
