// The in-memory key-value store.
#include "engine/storage/memory_store.h"

namespace eng {

// True for a value of either kind, so getInt may still return its fallback for a key reported
// here.
bool MemoryStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

std::int32_t MemoryStore::getInt(const std::string& key, std::int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // get_if gives null when the key holds a text; nothing is converted, so a stored "12" yields the
  // fallback, not 12.
  const auto* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : fallback;
}

std::string MemoryStore::getString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

// Replaces the old value along with its kind: a text under this key is gone afterwards.
void MemoryStore::setInt(const std::string& key, std::int32_t value) { values_.insert_or_assign(key, value); }

void MemoryStore::setString(const std::string& key, const std::string& value) { values_.insert_or_assign(key, value); }

// Erasing an absent key does nothing.
void MemoryStore::deleteKey(const std::string& key) { values_.erase(key); }

void MemoryStore::deleteAll() { values_.clear(); }

}  // namespace eng
