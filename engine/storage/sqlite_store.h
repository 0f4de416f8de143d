// The desktop key-value store: one SQLite file (prefs.db), table prefs(key TEXT PRIMARY KEY,
// value), integers as INTEGER and texts as TEXT. Values live in memory; changed keys go to the
// file together, in one transaction (WAL journal, synchronous=NORMAL: no disk sync per commit).
#pragma once
#ifndef __EMSCRIPTEN__
#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/write_behind_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqliteStore final : public WriteBehindStore {
 public:
  static constexpr const char* kFileName = "prefs.db";
  // Journal pages past which a quiet moment copies the journal back into the file.
  static constexpr int kCheckpointFrames = 64;
  // How long the last commit before exit waits out a lock another program holds, in ms.
  static constexpr int kExitLockWaitMs = 5000;

  // Opens (or creates) the store at `file`. A damaged or unreadable file is moved aside to
  // `<file>.damaged-<UTC time>` (with its -wal and -shm) and a fresh store starts with every
  // value that could still be read from it. Returns null if no usable store could be opened,
  // with the reason in `error` for the caller to report (logged here when `error` is null).
  static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file, std::string* error);
  // open() on `folder`/prefs.db.
  static std::unique_ptr<SqliteStore> openInFolder(const std::filesystem::path& folder, std::string* error);

  // Commits what is pending (as finish() does) and closes the file.
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // Runs the full check that open() leaves for later on a file in WAL mode, once; damage found
  // is met as a write meets it. A commit before it runs the check first.
  void verify() override;
  bool settle() override;
  // Waits out another program's lock for up to kExitLockWaitMs, then folds the journal into
  // the file. False when changes could not be made lasting.
  bool finish() override;

  const std::filesystem::path& file() const { return file_; }
  // The journal mode SQLite reports ("wal" once open succeeded on a normal file system).
  std::string journalMode() const;
  // Pages written to the journal since it was last folded back.
  int journalFrames() const { return walFrames_; }

 protected:
  Outcome persist(const std::vector<Entry>& entries, bool everything, bool wipe) override;
  std::string where() const override { return file_.string(); }

 private:
  struct Attempt;
  explicit SqliteStore(std::filesystem::path file);
  // Opens the file and checks it; `load` also reads every value into memory.
  Attempt connect(bool load = false);
  Attempt connectOnce(bool load);
  void disconnect();
  // Sets a damaged file aside and starts a fresh one; false (with `why`) when that fails.
  bool replaceDamaged(const std::string& reason, std::string* why);
  // PRAGMA integrity_check: SQLite's result code, and in `damage` what it found (empty: none).
  int integrityCheck(std::string* damage);
  // The check open() left for later, when it has not passed yet.
  Outcome checkNow();
  Outcome writeOnce(const std::vector<Entry>& entries, bool everything, bool wipe);
  Outcome failure(int rc, const char* what);
  void checkpoint(int mode);
  static int onWal(void* self, sqlite3* db, const char* name, int frames);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  bool verified_ = true;  // the file passed the full check (or is fresh)
  // The journal's index lives in this process's memory, not in -shm: the disk had no room for it.
  bool indexInMemory_ = false;
  int walFrames_ = 0;
  int stepErrno_ = 0;  // errno after the last statement of a commit
};

}  // namespace eng
#endif  // __EMSCRIPTEN__
