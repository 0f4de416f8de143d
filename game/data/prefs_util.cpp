// PrefsUtil over eng::store().
#include "game/data/prefs_util.h"

#include "engine/storage/store.h"

namespace rf {

void PrefsUtil::SetInt(const std::string& key, int value) { eng::store().setInt(key, value); }

int PrefsUtil::GetInt(const std::string& key, int defaultValue) { return eng::store().getInt(key, defaultValue); }

void PrefsUtil::SetBool(const std::string& key, bool value) { eng::store().setString(key, value ? "true" : "false"); }

bool PrefsUtil::GetBool(const std::string& key, bool defaultValue) {
  return eng::store().getString(key, defaultValue ? "true" : "false") == "true";
}

}  // namespace rf
