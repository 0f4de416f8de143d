// prefs.db reader over sqlite3.
#include "tests/e2e/prefs_reader.h"

#include <sqlite3.h>

namespace rf::test {

// Copies each row of the prefs table into a map, keeping whether SQLite stored the value as an
// integer or otherwise as text. A database that cannot be opened or queried gives an empty map,
// and a NULL value leaves the text empty.
std::map<std::string, StoredValue> ReadPrefs(const std::filesystem::path& db) {
  std::map<std::string, StoredValue> out;
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.string().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed here too.
    sqlite3_close(h);
    return out;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      StoredValue v;
      v.isInteger = sqlite3_column_type(st, 1) == SQLITE_INTEGER;
      if (v.isInteger)
        v.integer = sqlite3_column_int64(st, 1);
      else if (const unsigned char* t = sqlite3_column_text(st, 1))
        v.text = reinterpret_cast<const char*>(t);
      out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = v;
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(h);
  return out;
}

}  // namespace rf::test
