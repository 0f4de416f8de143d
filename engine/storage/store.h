// The persistent key-value store: integers and texts under text keys. One back-end is chosen
// at start-up (SQLite on desktop, browser storage on the web, memory in tests) and reached
// through eng::store().
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  virtual bool hasKey(const std::string& key) const = 0;
  // The stored integer, or `fallback` when the key is absent or holds a text.
  virtual std::int32_t getInt(const std::string& key, std::int32_t fallback) const = 0;
  // The stored text, or `fallback` when the key is absent or holds an integer.
  virtual std::string getString(const std::string& key, const std::string& fallback) const = 0;
  // Each write is lasting on return (one autocommitted statement on SQLite).
  virtual void setInt(const std::string& key, std::int32_t value) = 0;
  virtual void setString(const std::string& key, const std::string& value) = 0;
  virtual void deleteKey(const std::string& key) = 0;
  virtual void deleteAll() = 0;
  // Writes are already lasting; kept for callers that ask for a flush.
  virtual void save() {}
};

// The store in use. Until one is installed a memory store serves (and logs once).
KeyValueStore& store();
// Installs `s` as the store in use; returns the previous one.
std::unique_ptr<KeyValueStore> installStore(std::unique_ptr<KeyValueStore> s);

}  // namespace eng
