// Choosing, creating and probing the player's data folder; never throws.
#include "engine/storage/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace eng {
namespace fs = std::filesystem;

namespace {
std::string envOr(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

DataFolder notWritable(const fs::path& folder, const std::string& reason) {
  return {folder, "data folder " + folder.string() + " is not writable: " + reason};
}
}  // namespace

DataFolderSources DataFolderSources::fromEnvironment(std::string dataDirArg) {
  return {std::move(dataDirArg), envOr("XDG_DATA_HOME"), envOr("HOME")};
}

fs::path chooseDataFolder(const DataFolderSources& sources) {
  if (!sources.dataDirArg.empty()) return sources.dataDirArg;
  if (!sources.xdgDataHome.empty() && fs::path(sources.xdgDataHome).is_absolute())
    return fs::path(sources.xdgDataHome) / "ringfall";
  if (!sources.home.empty()) return fs::path(sources.home) / ".local" / "share" / "ringfall";
  return {};
}

DataFolder prepareDataFolder(const fs::path& chosen) {
  std::error_code ec;
  fs::path folder = fs::absolute(chosen, ec);
  if (ec) folder = chosen;
  folder = folder.lexically_normal();
  // "a/b/" normalises to "a/b/"; drop the trailing separator so messages and joins read well.
  if (folder.has_parent_path() && !folder.has_filename()) folder = folder.parent_path();

  fs::create_directories(folder, ec);
  if (ec) return notWritable(folder, "cannot create it: " + ec.message());
  if (!fs::is_directory(folder, ec)) return notWritable(folder, "it is not a folder");

  // Permission bits do not tell the whole story (read-only mounts, root, ACLs): really try.
  const fs::path probe = folder / (".write-probe-" + std::to_string(::getpid()));
  // A full disk is no reason to refuse: the save can still be read and played on, its changes
  // kept in memory and written once there is room (the player is told).
  const auto full = [](int e) { return e == ENOSPC || e == EDQUOT; };
  std::string warning;
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0 && !full(errno)) return notWritable(folder, std::strerror(errno));
  if (fd < 0) warning = "data folder " + folder.string() + ": " + std::strerror(errno);
  if (fd >= 0) {
    const bool wrote = ::write(fd, "x", 1) == 1;
    const int writeErrno = errno;
    ::close(fd);
    fs::remove(probe, ec);
    if (!wrote && !full(writeErrno)) return notWritable(folder, std::strerror(writeErrno));
    if (!wrote) warning = "data folder " + folder.string() + ": " + std::strerror(writeErrno);
    if (ec) return notWritable(folder, "cannot remove " + probe.string() + ": " + ec.message());
  }
  // SQLite opens no file whose full path (links resolved) passes 512 bytes, and it opens
  // prefs.db-journal beside prefs.db: said here, rather than "unable to open database file".
  const fs::path real = fs::canonical(folder, ec);
  const std::size_t length = (ec ? folder : real).string().size();
  if (length > kMaxFolderChars)
    return {folder, "data folder " + folder.string() + " has a path of " + std::to_string(length) +
                        " characters; the save file needs one of at most " + std::to_string(kMaxFolderChars) +
                        " (choose a shorter --data-dir)"};
  return {folder, {}, warning};
}

DataFolder resolveDataFolder(const DataFolderSources& sources) {
  const fs::path folder = chooseDataFolder(sources);
  if (folder.empty()) return {{}, "no data folder: give --data-dir DIR, or set $XDG_DATA_HOME or $HOME"};
  return prepareDataFolder(folder);
}

}  // namespace eng
