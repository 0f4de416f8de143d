// The data folder's lock file: flock(2), with the holder's process id inside for the message.
#include "engine/storage/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& folder, std::string* error) {
  const std::filesystem::path file = folder / kFileName;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = "cannot create the lock file " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    char holder[32] = {};
    const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
    ::close(fd);
    if (error) {
      if (why == EWOULDBLOCK) {
        std::string pid = n > 0 ? std::string(holder, static_cast<std::size_t>(n)) : "";
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
        *error = "another ringfall" + (pid.empty() ? "" : " (process " + pid + ")") + " is using the data folder " +
                 folder.string() + "; close it first, or give this one another --data-dir";
      } else {
        *error = "cannot lock " + file.string() + ": " + std::strerror(why);
      }
    }
    return nullptr;
  }
  // Only a hint for the message above; the lock itself is what counts. Written over the old
  // one and cut to length after: cutting the file to nothing first frees its block, and on
  // ext4 that alone can cost milliseconds of start-up.
  const std::string pid = std::to_string(::getpid()) + "\n";
  struct stat st {};
  if (::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size()) && ::fstat(fd, &st) == 0 &&
      st.st_size > static_cast<off_t>(pid.size()) && ::ftruncate(fd, static_cast<off_t>(pid.size())) != 0) {
    // A lock file that cannot hold the hint still locks.
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace eng
