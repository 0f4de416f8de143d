// The process-wide slot holding the key-value store in use.
#include "engine/storage/store.h"

#include "engine/core/log.h"
#include "engine/storage/memory_store.h"

namespace eng {
namespace {
std::unique_ptr<KeyValueStore>& slot() {
  static std::unique_ptr<KeyValueStore> s;
  return s;
}
}  // namespace

KeyValueStore& store() {
  auto& s = slot();
  if (!s) {
    // Reaching here means start-up skipped installing a store: say so once, then keep going.
    log::warn("storage: no store installed; using a memory store, nothing will be kept");
    s = std::make_unique<MemoryStore>();
  }
  return *s;
}

std::string describeSaveProblem(SaveProblem problem) {
#ifdef __EMSCRIPTEN__
  // A page keeps its progress in the browser's storage for the site: no file or disk of its own.
  switch (problem) {
    case SaveProblem::DiskFull:
      return "Progress cannot be saved: the browser's storage for this site is full.";
    case SaveProblem::ReadOnly:
      return "Progress cannot be saved: this browser keeps no data for the page (private browsing, or site data "
             "blocked).";
    case SaveProblem::Busy:
      return "Progress cannot be saved here: the game is open in another tab.";
    default:
      break;
  }
#endif
  switch (problem) {
    case SaveProblem::None:
      return "Progress is saved.";
    case SaveProblem::DiskFull:
      return "Progress cannot be saved: the disk is full.";
    case SaveProblem::SizeLimit:
      return "Progress cannot be saved: the save file has reached the file size limit set for the game.";
    case SaveProblem::ReadOnly:
      return "Progress cannot be saved: the save file or its folder is read-only.";
    case SaveProblem::Damaged:
      return "Progress cannot be saved: the save file is damaged.";
    case SaveProblem::Busy:
      return "Progress cannot be saved: another program keeps the save file locked.";
    case SaveProblem::Other:
      break;
  }
  return "Progress cannot be saved: the save file cannot be written.";
}

std::unique_ptr<KeyValueStore> installStore(std::unique_ptr<KeyValueStore> s) {
  slot().swap(s);
  return s;
}

}  // namespace eng
