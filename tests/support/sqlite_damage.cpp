// A key renamed inside the index page, found through the file's own schema.
#include "tests/support/sqlite_damage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

namespace rf::test {

// Edits a closed database file as plain bytes, so SQLite has no chance to keep index and table in
// step. The schema gives the index's root page and the page size, which locate the page in the
// file; the key is then overwritten there and the whole file written back. Equal lengths keep
// every later byte at its offset.
void DamageIndexEntry(const std::filesystem::path& file, const std::string& key, const std::string& replacement) {
  ASSERT_EQ(key.size(), replacement.size());
  int root = 0, page = 0;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  for (auto [sql, out] :
       {std::pair{"SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'", &root},
        std::pair{"PRAGMA page_size", &page}}) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      *out = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  ASSERT_GT(root, 0) << "no key index in " << file;
  ASSERT_GT(page, 0);

  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // SQLite numbers pages from 1: root 3 with 4096-byte pages starts at byte 8192.
  const std::size_t start = static_cast<std::size_t>(root - 1) * static_cast<std::size_t>(page);
  const std::size_t at = bytes.find(key, start);
  ASSERT_NE(at, std::string::npos) << key;
  // The search runs to the end of the file, so a match beyond this page is rejected.
  ASSERT_LT(at, start + static_cast<std::size_t>(page)) << "the key lies in the index page";
  bytes.replace(at, key.size(), replacement);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace rf::test
