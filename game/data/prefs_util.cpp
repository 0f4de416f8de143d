// PrefsUtil over eng::store().
#include "game/data/prefs_util.h"

#include "engine/core/log.h"
#include "engine/storage/store.h"

namespace rf {

void PrefsUtil::SetInt(const std::string& key, int value) { eng::store().setInt(key, value); }

int PrefsUtil::GetInt(const std::string& key, int defaultValue) { return eng::store().getInt(key, defaultValue); }

std::optional<int> PrefsUtil::GetWholeInt(const std::string& key, int defaultValue, const std::string& readAs) {
  eng::KeyValueStore& store = eng::store();
  // As below: two fallbacks tell a value the store cannot read from one equal to a fallback.
  const std::int32_t a = store.getInt(key, 0), b = a == 0 ? store.getInt(key, 1) : a;
  if (a != 0 || b != 1) return a;
  if (!store.hasKey(key)) return defaultValue;
  eng::log::warn("prefs: stored " + key + " is not a whole number; read as " + readAs);
  return std::nullopt;
}

int PrefsUtil::GetInt(const std::string& key, int defaultValue, int min, int max) {
  eng::KeyValueStore& store = eng::store();
  const std::string range = std::to_string(min) + ".." + std::to_string(max);
  // The store answers its fallback for a value it cannot read as an integer; two different
  // fallbacks tell that apart from a stored value equal to one of them.
  const std::int32_t a = store.getInt(key, 0), b = a == 0 ? store.getInt(key, 1) : a;
  if (a == 0 && b == 1) {
    if (store.hasKey(key))
      eng::log::warn("prefs: stored " + key + " is not a whole number in " + range + "; read as " +
                     std::to_string(defaultValue));
    return defaultValue;
  }
  if (a >= min && a <= max) return a;
  const int held = a < min ? min : max;
  eng::log::warn("prefs: stored " + key + " = " + std::to_string(a) + " is outside " + range + "; read as " +
                 std::to_string(held));
  return held;
}

void PrefsUtil::SetBool(const std::string& key, bool value) { eng::store().setString(key, value ? "true" : "false"); }

bool PrefsUtil::GetBool(const std::string& key, bool defaultValue) {
  return eng::store().getString(key, defaultValue ? "true" : "false") == "true";
}

}  // namespace rf
