// One game process per data folder: a lock on `<folder>/ringfall.lock` held for the whole run.
// Two processes saving into one prefs.db would each overwrite the other's progress. The lock
// goes with the process, however it ends.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace eng {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "ringfall.lock";

  // Null, with one line for the player in `error`, when another process holds the folder or
  // the lock file cannot be made.
  static std::unique_ptr<DataFolderLock> acquire(const std::filesystem::path& folder, std::string* error);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace eng
