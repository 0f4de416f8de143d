// The SQLite key-value store: opening with damage recovery, the commit of changed keys in one
// transaction, and what a failed commit means.
#ifndef __EMSCRIPTEN__
#include "engine/storage/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/sqlite_memory.h"

namespace eng {
namespace fs = std::filesystem;

struct SqliteStore::Attempt {
  enum Kind { Ok, Damaged, Failed } kind = Ok;
  std::string reason;
  bool noRoom = false;  // failed for want of disk space (full, or the file size limit)
  // Rows still readable from a damaged file, read before it is set aside.
  struct Row {
    std::string key;
    int type;
    sqlite3_int64 number;
    std::string text;
  };
  std::vector<Row> rows{};
};

namespace {

// Past the index, in the order the rows were written: a damaged index hides no row, and of two
// rows under one key the later wins.
constexpr const char* kReadEveryRow = "SELECT key, value FROM prefs NOT INDEXED ORDER BY rowid";

bool equalsIgnoreCase(const unsigned char* a, const char* b) {
  if (!a) return *b == '\0';
  for (; *a && *b; ++a, ++b)
    if (std::tolower(*a) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == '\0' && *b == '\0';
}

// Access the system refuses: the file's content may be whole, and the player can give it back.
bool isRefused(int sysErrno) { return sysErrno == EACCES || sysErrno == EPERM || sysErrno == EROFS; }

// Damage is what a fresh file cures; anything else (busy, out of space, no permission on
// the folder or a file) would hit a fresh file too, or set aside a save that is intact, so it
// is reported instead. A file that exists yet cannot be opened for another reason (a link to
// nowhere) counts as unreadable: a fresh one may well work.
bool isDamage(int rc, bool fileExisted, int sysErrno) {
  const int primary = rc & 0xff;
  if (primary == SQLITE_CANTOPEN && isRefused(sysErrno)) return false;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || (fileExisted && primary == SQLITE_CANTOPEN);
}

// What a failed write means for the player; `sysErrno` is the errno of the failed system call.
SaveProblem problemOf(int rc, int sysErrno) {
  switch (rc & 0xff) {
    case SQLITE_FULL:
      return SaveProblem::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return SaveProblem::ReadOnly;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return SaveProblem::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return SaveProblem::Busy;
    default:
      break;
  }
  switch (sysErrno) {
    case ENOSPC:
    case EDQUOT:
      return SaveProblem::DiskFull;
    case EFBIG:
      return SaveProblem::SizeLimit;
    case EROFS:
    case EACCES:
    case EPERM:
      return SaveProblem::ReadOnly;
    default:
      return SaveProblem::Other;
  }
}

std::string textOf(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

bool isPresent(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Looks at the file's first bytes without SQLite, which would otherwise adopt (and on close
// delete) a -wal beside a file that is no database at all. Empty reason: looks fine; `*wal`
// then tells whether the file is in WAL mode already (its read and write versions are 2).
std::string headerProblem(const fs::path& file, bool* wal) {
  *wal = false;
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? "" : "not a regular file";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (st.st_size == 0) return {};  // SQLite's own empty database
  // The twenty bytes alone: a stream would fill a buffer of its own first.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string("unreadable: ") + std::strerror(errno);
  static const char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  char head[20] = {};
  const ssize_t got = ::pread(fd, head, sizeof head, 0);
  ::close(fd);
  if (got != static_cast<ssize_t>(sizeof head) || std::memcmp(head, kMagic, sizeof kMagic) != 0)
    return "not a database";
  *wal = head[18] == 2 && head[19] == 2;
  return {};
}

// Moves `file` and its -wal/-shm companions to a free `<file>.damaged-<stamp>[-n]` name.
bool setAside(const fs::path& file, fs::path* aside, std::string* why) {
  const std::string base = file.string() + ".damaged-" + utcStamp();
  fs::path target = base;
  for (int n = 2; isPresent(target) || isPresent(target.string() + "-wal"); ++n)
    target = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    *why = ec.message();
    return false;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path side = file.string() + suffix;
    if (!isPresent(side)) continue;
    fs::rename(side, target.string() + suffix, ec);
    if (ec) {
      // A stale journal beside a fresh file would be replayed into it; refuse to go on.
      *why = "cannot move " + side.string() + ": " + ec.message();
      return false;
    }
  }
  *aside = target;
  return true;
}

}  // namespace

SqliteStore::SqliteStore(fs::path file) : file_(std::move(file)) {}

SqliteStore::~SqliteStore() {
  finish();
  disconnect();
}

std::unique_ptr<SqliteStore> SqliteStore::openInFolder(const fs::path& folder, std::string* error) {
  return open(folder / kFileName, error);
}

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& file, std::string* error) {
  useRecycledSqliteMemory();
  std::unique_ptr<SqliteStore> s(new SqliteStore(file));
  Attempt a = s->connect(true);
  if (a.kind == Attempt::Damaged) {
    std::vector<Attempt::Row> kept = std::move(a.rows);
    std::string why;
    if (s->replaceDamaged(a.reason, &why)) {
      a = {};
      for (const auto& r : kept) {
        if (r.type == SQLITE_INTEGER && r.number >= std::numeric_limits<std::int32_t>::min() &&
            r.number <= std::numeric_limits<std::int32_t>::max())
          s->loadInt(r.key, static_cast<std::int32_t>(r.number));
        else if (r.type == SQLITE_TEXT)
          s->loadText(r.key, r.text);
      }
      s->markAllChanged();
      if (!kept.empty()) {
        log::warn("storage: kept " + std::to_string(kept.size()) +
                  " values that could still be read from the damaged file");
        if (!s->commit())
          a = {Attempt::Failed, "cannot write the values kept from the damaged file: " + s->status().detail, {}};
      }
    } else {
      a = {Attempt::Failed, a.reason + "; " + why, {}};
    }
  }
  if (a.kind == Attempt::Ok) return s;
  s->disconnect();
  const std::string message = "cannot open the key-value store " + file.string() + ": " + a.reason;
  // A caller that asks for the message reports it; said here too, it would be said twice.
  if (error)
    *error = message;
  else
    log::error("storage: " + message);
  return nullptr;
}

bool SqliteStore::replaceDamaged(const std::string& reason, std::string* why) {
  disconnect();
  fs::path aside;
  if (!setAside(file_, &aside, why)) {
    *why = "cannot move it aside: " + *why;
    return false;
  }
  log::warn("storage: " + file_.string() + " is damaged (" + reason + "); moved it to " + aside.string() +
            " and starting a fresh store");
  Attempt a = connect();
  if (a.kind != Attempt::Ok) {
    disconnect();
    *why = "a fresh store cannot be opened either: " + a.reason;
    return false;
  }
  return true;
}

SqliteStore::Attempt SqliteStore::connect(bool load) {
  Attempt a = connectOnce(load);
  if (a.kind != Attempt::Failed || !a.noRoom || indexInMemory_) return a;
  // A full disk has no room for the 32 KiB -shm, yet the save can still be read, and every
  // change kept in memory until space is freed. Holding the file to itself, SQLite keeps that
  // index in memory; the folder's lock already keeps other games out.
  disconnect();
  indexInMemory_ = true;
  Attempt inMemory = connectOnce(load);
  if (inMemory.kind != Attempt::Ok) {
    indexInMemory_ = false;
    return a;  // no room for the journal either: the first cause is the one to tell
  }
  log::info("storage: no room on the disk for " + file_.string() + "-shm; its index is kept in memory");
  return inMemory;
}

SqliteStore::Attempt SqliteStore::connectOnce(bool load) {
  const bool existed = isPresent(file_);
  // SQLite cannot open a side file that is a folder or a pipe, and says so as it would of a
  // damaged store; a fresh store would fail the same way, and the save itself is intact.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path side = file_.string() + suffix;
    std::error_code ec;
    const fs::file_type type = fs::status(side, ec).type();
    if (type != fs::file_type::not_found && type != fs::file_type::regular)
      return {
          Attempt::Failed, side.string() + " is not a file; the saved progress is kept, move that away to play", {}};
  }
  // A save or journal the game may not read or write holds progress all the same: named, and
  // kept where it is, never set aside as damaged.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const fs::path f = file_.string() + suffix;
    if (isPresent(f) && ::access(f.c_str(), R_OK | W_OK) != 0 && isRefused(errno))
      return {Attempt::Failed,
              f.string() + " cannot be read and written (" + std::strerror(errno) +
                  "); the saved progress is kept, give the game access to it to play",
              {}};
  }
  bool wal = false;
  if (std::string problem = headerProblem(file_, &wal); !problem.empty()) return {Attempt::Damaged, problem, {}};
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    const int e = db_ ? sqlite3_system_errno(db_) : 0;
    if (e) reason += std::string(" (") + std::strerror(e) + ")";
    return {isDamage(rc, existed, e) ? Attempt::Damaged : Attempt::Failed, reason, {}};
  }
  // Opening may wait a little for another program; commits later never wait (see persist).
  sqlite3_busy_timeout(db_, 2000);
  if (indexInMemory_) sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
  // Until the file is known good, closing must not fold a -wal into it or delete the -wal:
  // both belong to the copy set aside.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // "disk I/O error" alone does not tell a full disk from a file size limit.
  auto fail = [&](int code) {
    std::string reason = sqlite3_errmsg(db_);
    const int e = sqlite3_system_errno(db_);
    if (e) reason += std::string(" (") + std::strerror(e) + ")";
    const SaveProblem problem = problemOf(code, e);
    return Attempt{isDamage(code, existed, e) ? Attempt::Damaged : Attempt::Failed,
                   reason,
                   problem == SaveProblem::DiskFull || problem == SaveProblem::SizeLimit,
                   {}};
  };
  // Runs `sql` and hands each row to `row`; returns the final result code.
  auto query = [&](const char* sql, auto&& row) {
    sqlite3_stmt* stmt = nullptr;
    int r = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    while (r == SQLITE_OK || r == SQLITE_ROW) {
      r = sqlite3_step(stmt);
      if (r == SQLITE_ROW) row(stmt);
    }
    sqlite3_finalize(stmt);
    return r == SQLITE_DONE ? SQLITE_OK : r;
  };
  auto noRows = [](sqlite3_stmt*) {};
  std::vector<Attempt::Row> rows;
  // Rows come in the order they were written; handed over in key order they join the
  // store's sorted values at its end, where one by one in the middle a store edited to hold
  // a million keys took minutes to open. Stable: of two rows for one key the later still wins.
  auto readRows = [&](const char* sql) {
    rows.clear();
    const int r = query(sql, [&](sqlite3_stmt* st) {
      if (sqlite3_column_type(st, 0) != SQLITE_TEXT) return;
      int type = sqlite3_column_type(st, 1);
      sqlite3_int64 number = sqlite3_column_int64(st, 1);
      if (type == SQLITE_FLOAT) {
        // A whole number edited in by hand may arrive as a real (7.0): it is the integer it says.
        const double d = sqlite3_column_double(st, 1);
        if (std::isfinite(d) && std::trunc(d) == d && d >= std::numeric_limits<std::int32_t>::min() &&
            d <= std::numeric_limits<std::int32_t>::max()) {
          type = SQLITE_INTEGER;
          number = static_cast<sqlite3_int64>(d);
        }
      }
      rows.push_back({textOf(st, 0), type, number, type == SQLITE_TEXT ? textOf(st, 1) : ""});
    });
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Attempt::Row& a, const Attempt::Row& b) { return a.key < b.key; });
    return r;
  };

  std::string kind;
  rc = query("SELECT type FROM sqlite_master WHERE name = 'prefs'", [&](sqlite3_stmt* st) { kind = textOf(st, 0); });
  if (rc != SQLITE_OK) return fail(rc);
  // The full check reads every page and costs more than the rest of the open. A file already
  // in WAL mode with its table is changed by nothing below, so its check can wait until after
  // the first frame (verify()), and any write waits for it (persist). Any other file is checked
  // now: switching the journal or making the table would write to it.
  verified_ = !(load && wal && !kind.empty());
  if (verified_) {
    std::string reason;
    if (const int checked = integrityCheck(&reason); checked != SQLITE_OK) return fail(checked);
    if (!reason.empty()) {
      // Whatever the table still gives up goes into the fresh file: a broken index leaves
      // every row readable.
      readRows(kReadEveryRow);
      return {Attempt::Damaged, reason, false, std::move(rows)};
    }
  }
  if (!kind.empty()) {
    // The value column must have no declared type: any affinity would turn texts such as
    // "12" into integers and lose their kind.
    int columns = 0;
    bool shapeOk = kind == "table";
    if (shapeOk) {
      // The columns in order from a statement never run, their declared types and keys from the
      // schema already read: the table-valued pragma cost more than the rest of the open's checks.
      sqlite3_stmt* stmt = nullptr;
      rc = sqlite3_prepare_v2(db_, "SELECT * FROM prefs", -1, &stmt, nullptr);
      if (rc == SQLITE_OK) columns = sqlite3_column_count(stmt);
      for (int i = 0; rc == SQLITE_OK && shapeOk && i < std::min(columns, 2); ++i) {
        const char* name = sqlite3_column_name(stmt, i);
        const char* declared = nullptr;
        int inKey = 0;
        rc = sqlite3_table_column_metadata(db_, "main", "prefs", name, &declared, nullptr, nullptr, &inKey, nullptr);
        const auto* n = reinterpret_cast<const unsigned char*>(name);
        const auto* type = reinterpret_cast<const unsigned char*>(declared);
        // Two columns, the second outside the key: a key holding the first is that column alone.
        shapeOk = i == 0 ? equalsIgnoreCase(n, "key") && equalsIgnoreCase(type, "text") && inKey
                         : equalsIgnoreCase(n, "value") &&
                               (equalsIgnoreCase(type, "") || equalsIgnoreCase(type, "blob")) && !inKey;
      }
      sqlite3_finalize(stmt);
      if (rc != SQLITE_OK) return fail(rc);
    }
    if (!shapeOk || columns != 2) return {Attempt::Damaged, "prefs is not a table (key TEXT PRIMARY KEY, value)", {}};
  }

  std::string mode;
  rc = query("PRAGMA journal_mode=WAL", [&](sqlite3_stmt* st) { mode = textOf(st, 0); });
  if (rc != SQLITE_OK) return fail(rc);
  if (mode != "wal") log::warn("storage: " + file_.string() + " runs in journal mode " + mode + ", not wal");
  // In WAL mode a commit needs no disk sync and a crash still loses no committed change;
  // syncs come only when the journal is folded back, at a quiet moment (settle()).
  rc = query("PRAGMA synchronous=NORMAL", noRows);
  if (rc != SQLITE_OK) return fail(rc);
  rc = query("PRAGMA journal_size_limit=262144", noRows);
  if (rc != SQLITE_OK) return fail(rc);
  rc = query("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)", noRows);
  if (rc != SQLITE_OK) return fail(rc);
  if (sqlite3_db_readonly(db_, "main") == 1) return {Attempt::Failed, "the file is read-only", {}};

  if (load && (rc = readRows(kReadEveryRow)) != SQLITE_OK) return fail(rc);
  for (const auto& r : rows) {
    if (r.type == SQLITE_INTEGER && r.number >= std::numeric_limits<std::int32_t>::min() &&
        r.number <= std::numeric_limits<std::int32_t>::max())
      loadInt(r.key, static_cast<std::int32_t>(r.number));
    else if (r.type == SQLITE_TEXT)
      loadText(r.key, r.text);
    else
      loadForeign(r.key);  // only this store writes the file, but a value put there by hand may not fit
  }

  const struct {
    const char* sql;
    sqlite3_stmt** stmt;
  } statements[] = {
      {"BEGIN IMMEDIATE", &begin_},
      {"COMMIT", &commit_},
      {"ROLLBACK", &rollback_},
      {"INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value", &upsert_},
      {"DELETE FROM prefs WHERE key = ?1", &delete_},
      {"DELETE FROM prefs", &deleteAll_},
  };
  for (const auto& s : statements) {
    rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  // The journal is folded back by settle() and finish(), never inside a frame's commit.
  sqlite3_wal_hook(db_, &SqliteStore::onWal, this);
  sqlite3_busy_timeout(db_, 0);
  if (verified_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {};
}

int SqliteStore::integrityCheck(std::string* damage) {
  // The full check, not quick_check: a damaged index passes the quick one and then makes
  // writes fail or land beside the row they should replace. The file is a few pages.
  sqlite3_stmt* stmt = nullptr;
  std::string check;
  int problems = 0;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &stmt, nullptr);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && problems++ == 0) check = textOf(stmt, 0);
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return rc;
  damage->clear();
  if (problems == 1 && check == "ok") return SQLITE_OK;
  // The report can run to a hundred lines; its first problem is enough for the log.
  if (check.rfind("*** in database main ***\n", 0) == 0) check.erase(0, 25);
  check = check.substr(0, check.find('\n'));
  *damage = "integrity check failed: " + check + (problems > 1 ? " and " + std::to_string(problems - 1) + " more" : "");
  return SQLITE_OK;
}

SqliteStore::Outcome SqliteStore::checkNow() {
  if (verified_ || !db_) return {};
  std::string damage;
  if (const int rc = integrityCheck(&damage); rc != SQLITE_OK) {
    // Pages too broken to walk are damage too; anything else (a lock) is tried again later.
    const std::string why = sqlite3_errmsg(db_);
    const int e = sqlite3_system_errno(db_);
    return {isDamage(rc, true, e) ? SaveProblem::Damaged : problemOf(rc, e), "cannot check the file: " + why};
  }
  if (!damage.empty()) return {SaveProblem::Damaged, damage};
  verified_ = true;
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {};
}

void SqliteStore::verify() {
  // Damage is met by the commit: the file goes aside and a fresh one gets every value.
  if (checkNow().problem == SaveProblem::Damaged) {
    markAllChanged();
    commit();
  }
}

int SqliteStore::onWal(void* self, sqlite3*, const char*, int frames) {
  static_cast<SqliteStore*>(self)->walFrames_ = frames;
  return SQLITE_OK;
}

void SqliteStore::disconnect() {
  for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
  walFrames_ = 0;
}

std::string SqliteStore::journalMode() const {
  sqlite3_stmt* stmt = nullptr;
  std::string mode;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    mode = textOf(stmt, 0);
  sqlite3_finalize(stmt);
  return mode;
}

SqliteStore::Outcome SqliteStore::failure(int rc, const char* what) {
  const int sysErrno = sqlite3_system_errno(db_) != 0 ? sqlite3_system_errno(db_) : stepErrno_;
  std::string detail = std::string(what) + ": " + sqlite3_errmsg(db_);
  if (sysErrno != 0) detail += std::string(" (") + std::strerror(sysErrno) + ")";
  if (!sqlite3_get_autocommit(db_)) {
    sqlite3_step(rollback_);
    sqlite3_reset(rollback_);
  }
  return {problemOf(rc, sysErrno), detail};
}

SqliteStore::Outcome SqliteStore::writeOnce(const std::vector<Entry>& entries, bool everything, bool wipe) {
  if (!db_) {
    Attempt a = connect();
    if (a.kind != Attempt::Ok) {
      disconnect();
      return {a.kind == Attempt::Damaged ? SaveProblem::Damaged : SaveProblem::Other, "cannot reopen: " + a.reason};
    }
  }
  // Statements are bound to the entries' own texts and reset at once: nothing is copied, so
  // a commit inside a running level allocates nothing of ours.
  auto run = [&](sqlite3_stmt* stmt) {
    // SQLite keeps the errno of a failed write only on some paths (not at COMMIT); the
    // system's errno after the step still names it.
    errno = 0;
    const int rc = sqlite3_step(stmt);
    stepErrno_ = errno;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
  };
  int rc = run(begin_);
  if (rc != SQLITE_DONE) return failure(rc, "cannot start a transaction");
  if (wipe && (rc = run(deleteAll_)) != SQLITE_DONE) return failure(rc, "cannot delete every key");
  for (const Entry& e : entries) {
    if (!everything && !e.dirty) continue;
    const int keyBytes = static_cast<int>(e.key.size());
    sqlite3_stmt* stmt = upsert_;
    if (!e.present) {
      stmt = delete_;
      sqlite3_bind_text(stmt, 1, e.key.data(), keyBytes, SQLITE_STATIC);
    } else if (e.kind == Kind::Int) {
      sqlite3_bind_text(stmt, 1, e.key.data(), keyBytes, SQLITE_STATIC);
      sqlite3_bind_int(stmt, 2, e.number);
    } else if (e.kind == Kind::Text) {
      sqlite3_bind_text(stmt, 1, e.key.data(), keyBytes, SQLITE_STATIC);
      sqlite3_bind_text(stmt, 2, e.text.data(), static_cast<int>(e.text.size()), SQLITE_STATIC);
    } else {
      continue;  // a foreign value this store never changed stays as it is
    }
    if ((rc = run(stmt)) != SQLITE_DONE) return failure(rc, e.present ? "cannot write a key" : "cannot delete a key");
  }
  if ((rc = run(commit_)) != SQLITE_DONE) return failure(rc, "cannot commit");
  return {};
}

SqliteStore::Outcome SqliteStore::persist(const std::vector<Entry>& entries, bool everything, bool wipe) {
  // Nothing is written into a file before its check has passed.
  Outcome o = checkNow();
  if (o.problem == SaveProblem::None) {
    o = writeOnce(entries, everything, wipe);
    if ((o.problem == SaveProblem::DiskFull || o.problem == SaveProblem::SizeLimit) && walFrames_ > 0) {
      // The journal itself may be what filled the space: fold it back, empty it, try again.
      checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
      o = writeOnce(entries, everything, wipe);
    }
  }
  if (o.problem != SaveProblem::Damaged) return o;
  // Damage found by a write is met as damage found at open: the file goes aside and a fresh
  // one is written from the values in memory, which are the whole record.
  std::string why;
  if (!replaceDamaged(o.detail, &why)) return {SaveProblem::Damaged, o.detail + "; " + why};
  o = writeOnce(entries, true, false);
  if (o.problem == SaveProblem::None) log::warn("storage: " + file_.string() + " rebuilt from the values in memory");
  return o;
}

void SqliteStore::checkpoint(int mode) {
  if (!db_ || !verified_) return;  // folding the journal back writes into the file
  int logFrames = 0, copied = 0;
  if (sqlite3_wal_checkpoint_v2(db_, nullptr, mode, &logFrames, &copied) == SQLITE_OK && logFrames == copied)
    walFrames_ = 0;
}

bool SqliteStore::settle() {
  // Folding the journal back costs disk syncs; done here, and only with changes to commit
  // right after, so the first commit into the restarted journal (which syncs its header)
  // happens now too and never in a later frame.
  if (walFrames_ >= kCheckpointFrames && hasPending()) checkpoint(SQLITE_CHECKPOINT_PASSIVE);
  return commit();
}

bool SqliteStore::finish() {
  if (!db_ && !hasPending()) return true;
  if (db_) sqlite3_busy_timeout(db_, kExitLockWaitMs);
  const bool saved = commit();
  if (db_) {
    if (saved) checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
    sqlite3_busy_timeout(db_, 0);
  }
  return saved;
}

}  // namespace eng
#endif  // __EMSCRIPTEN__
