// Typed reads and writes of the player's key-value store: integers as integers, booleans as
// the texts "true" and "false".
#pragma once
#include <string>

namespace rf {

class PrefsUtil {
 public:
  PrefsUtil() = delete;

  static void SetInt(const std::string& key, int value);
  // The stored integer, or `defaultValue` when the key is absent.
  static int GetInt(const std::string& key, int defaultValue);
  static void SetBool(const std::string& key, bool value);
  // True exactly when the stored text is "true" (case-sensitive); an absent key reads as
  // `defaultValue`.
  static bool GetBool(const std::string& key, bool defaultValue);
};

}  // namespace rf
