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

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {});
// A new empty folder under the system's temp folder.
std::filesystem::path MakeTempFolder(const std::string& prefix);
std::string ReadFile(const std::filesystem::path& p);

}  // namespace rf::test
