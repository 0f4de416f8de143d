// Finding and preparing the player's data folder (prefs.db, events.jsonl, ringfall.log):
// --data-dir, else $XDG_DATA_HOME/ringfall, else $HOME/.local/share/ringfall.
#pragma once
#include <filesystem>
#include <string>

namespace eng {

// Where the folder may come from; an empty field counts as not given.
struct DataFolderSources {
  std::string dataDirArg;   // the value of --data-dir
  std::string xdgDataHome;  // $XDG_DATA_HOME
  std::string home;         // $HOME

  // $XDG_DATA_HOME and $HOME of this process, with `dataDirArg` as given.
  static DataFolderSources fromEnvironment(std::string dataDirArg = {});
};

struct DataFolder {
  std::filesystem::path path;  // absolute; set even on failure when a folder was chosen
  std::string error;           // empty on success, else one line for the player
  std::string warning{};       // for the log: usable, but nothing can be written now (a full disk)
  bool ok() const { return error.empty(); }
};

// The folder `sources` point at, without touching the disk; empty when none can be chosen.
// A relative $XDG_DATA_HOME is ignored, as the XDG rules ask.
std::filesystem::path chooseDataFolder(const DataFolderSources& sources);
// The longest folder path (with links resolved) in which SQLite can open the save file.
inline constexpr std::size_t kMaxFolderChars = 495;

// Creates `folder` (with its parents) and checks that a file can be created in it and that
// its path is not too long for the save file.
DataFolder prepareDataFolder(const std::filesystem::path& folder);
// chooseDataFolder, then prepareDataFolder.
DataFolder resolveDataFolder(const DataFolderSources& sources);

}  // namespace eng
