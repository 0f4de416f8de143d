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

std::unique_ptr<KeyValueStore> installStore(std::unique_ptr<KeyValueStore> s) {
  slot().swap(s);
  return s;
}

}  // namespace eng
