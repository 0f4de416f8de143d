// Typed reads and writes of the player's key-value store: integers as integers, booleans as
// the texts "true" and "false".
#pragma once
#include <optional>
#include <string>

namespace rf {

class PrefsUtil {
 public:
  PrefsUtil() = delete;

  static void SetInt(const std::string& key, int value);
  // The stored integer, or `defaultValue` when the key is absent.
  static int GetInt(const std::string& key, int defaultValue);
  // The same, held to `min`..`max`: the store may have been edited by anyone. A value outside is
  // read as the nearer end, and a value that is no 32-bit integer (a text, a number too large
  // for 32 bits) as `defaultValue`, each with a warning; the stored value itself is left as it is.
  static int GetInt(const std::string& key, int defaultValue, int min, int max);
  // The stored integer, or `defaultValue` when the key is absent; nothing, with a warning that
  // it is `readAs`, when what is stored is no 32-bit integer (a text, a real number, one too
  // large for 32 bits).
  static std::optional<int> GetWholeInt(const std::string& key, int defaultValue, const std::string& readAs);
  static void SetBool(const std::string& key, bool value);
  // True exactly when the stored text is "true" (case-sensitive); an absent key reads as
  // `defaultValue`.
  static bool GetBool(const std::string& key, bool defaultValue);
};

}  // namespace rf
