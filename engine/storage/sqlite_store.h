// The desktop key-value store: one SQLite file (prefs.db), table prefs(key TEXT PRIMARY KEY,
// value), integers as INTEGER and texts as TEXT, one autocommitted statement per write.
#pragma once
#ifndef __EMSCRIPTEN__
#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqliteStore final : public KeyValueStore {
 public:
  static constexpr const char* kFileName = "prefs.db";

  // Opens (or creates) the store at `file`. A damaged or unreadable file is moved aside to
  // `<file>.damaged-<UTC time>` (with its -wal and -shm) and a fresh store starts. Returns
  // null and fills `error` (when given) if no usable store could be opened.
  static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file, std::string* error);
  // open() on `folder`/prefs.db.
  static std::unique_ptr<SqliteStore> openInFolder(const std::filesystem::path& folder, std::string* error);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  bool hasKey(const std::string& key) const override;
  std::int32_t getInt(const std::string& key, std::int32_t fallback) const override;
  std::string getString(const std::string& key, const std::string& fallback) const override;
  void setInt(const std::string& key, std::int32_t value) override;
  void setString(const std::string& key, const std::string& value) override;
  void deleteKey(const std::string& key) override;
  void deleteAll() override;

  const std::filesystem::path& file() const { return file_; }
  // The journal mode SQLite reports ("wal" once open succeeded on a normal file system).
  std::string journalMode() const;

 private:
  struct Attempt;
  explicit SqliteStore(std::filesystem::path file);
  Attempt connect();
  void disconnect();
  // Runs a prepared write statement whose parameters are bound; logs a failure.
  void runWrite(sqlite3_stmt* stmt, const std::string& key, const char* what);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace eng
#endif  // __EMSCRIPTEN__
