// Reads a player's prefs.db as it lies on disk, with the stored kind of each value.
#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace rf::test {

struct StoredValue {
  bool isInteger = false;
  long long integer = 0;
  std::string text;
};

std::map<std::string, StoredValue> ReadPrefs(const std::filesystem::path& db);

}  // namespace rf::test
