// A key-value store held in memory only: the stand-in until a lasting store is installed,
// and the back-end of tests. Integers and texts are kept apart by kind.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "engine/storage/store.h"

namespace eng {

class MemoryStore final : public KeyValueStore {
 public:
  bool hasKey(const std::string& key) const override;
  std::int32_t getInt(const std::string& key, std::int32_t fallback) const override;
  std::string getString(const std::string& key, const std::string& fallback) const override;
  void setInt(const std::string& key, std::int32_t value) override;
  void setString(const std::string& key, const std::string& value) override;
  void deleteKey(const std::string& key) override;
  void deleteAll() override;

  // Number of keys held.
  std::size_t size() const { return values_.size(); }

 private:
  std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>> values_;
};

}  // namespace eng
