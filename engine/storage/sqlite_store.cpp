// The SQLite key-value store: opening with damage recovery, cached statements, typed reads.
#ifndef __EMSCRIPTEN__
#include "engine/storage/sqlite_store.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>

#include "engine/core/log.h"

namespace eng {
namespace fs = std::filesystem;

struct SqliteStore::Attempt {
  enum Kind { Ok, Damaged, Failed } kind = Ok;
  std::string reason;
};

namespace {

// Resets a cached statement on scope exit so it never holds a read lock or stale bindings.
struct StatementReset {
  sqlite3_stmt* stmt;
  ~StatementReset() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

bool equalsIgnoreCase(const unsigned char* a, const char* b) {
  if (!a) return *b == '\0';
  for (; *a && *b; ++a, ++b)
    if (std::tolower(*a) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == '\0' && *b == '\0';
}

// Damage is what a fresh file cures; anything else (busy, out of space, no permission on
// the folder) would hit a fresh file too, so it is reported instead.
// A file that exists yet cannot be opened counts as unreadable: a fresh one may well work.
bool isDamage(int rc, bool fileExisted) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || (fileExisted && primary == SQLITE_CANTOPEN);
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
// delete) a -wal beside a file that is no database at all. Empty reason: looks fine.
std::string headerProblem(const fs::path& file) {
  std::error_code ec;
  const auto type = fs::status(file, ec).type();
  if (type == fs::file_type::not_found) return {};
  if (type != fs::file_type::regular) return "not a regular file";
  if (fs::file_size(file, ec) == 0 && !ec) return {};  // SQLite's own empty database
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::string("unreadable: ") + std::strerror(errno);
  static const char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  char head[16] = {};
  in.read(head, sizeof head);
  if (in.gcount() != sizeof head || std::memcmp(head, kMagic, sizeof head) != 0) return "not a database";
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

SqliteStore::~SqliteStore() { disconnect(); }

std::unique_ptr<SqliteStore> SqliteStore::openInFolder(const fs::path& folder, std::string* error) {
  return open(folder / kFileName, error);
}

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& file, std::string* error) {
  std::unique_ptr<SqliteStore> s(new SqliteStore(file));
  Attempt a = s->connect();
  if (a.kind == Attempt::Ok) return s;
  s->disconnect();
  if (a.kind == Attempt::Damaged) {
    fs::path aside;
    std::string why;
    if (setAside(file, &aside, &why)) {
      log::warn("storage: " + file.string() + " is damaged (" + a.reason + "); moved it to " + aside.string() +
                " and starting a fresh store");
      a = s->connect();
      if (a.kind == Attempt::Ok) return s;
      s->disconnect();
    } else {
      a.reason += "; cannot move it aside: " + why;
    }
  }
  const std::string message = "cannot open the key-value store " + file.string() + ": " + a.reason;
  log::error("storage: " + message);
  if (error) *error = message;
  return nullptr;
}

SqliteStore::Attempt SqliteStore::connect() {
  const bool existed = isPresent(file_);
  if (std::string problem = headerProblem(file_); !problem.empty()) return {Attempt::Damaged, problem};
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return {isDamage(rc, existed) ? Attempt::Damaged : Attempt::Failed, reason};
  }
  sqlite3_busy_timeout(db_, 2000);
  // Until the file is known good, closing must not fold a -wal into it or delete the -wal:
  // both belong to the copy set aside.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  auto fail = [&](int code) {
    return Attempt{isDamage(code, existed) ? Attempt::Damaged : Attempt::Failed, sqlite3_errmsg(db_)};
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

  std::string check;
  int rows = 0;
  rc = query("PRAGMA quick_check", [&](sqlite3_stmt* st) {
    if (rows++ == 0) check = textOf(st, 0);
  });
  if (rc != SQLITE_OK) return fail(rc);
  if (rows != 1 || check != "ok") {
    // The report can run to a hundred lines; its first problem is enough for the log.
    if (check.rfind("*** in database main ***\n", 0) == 0) check.erase(0, 25);
    check = check.substr(0, check.find('\n'));
    return {Attempt::Damaged,
            "integrity check failed: " + check + (rows > 1 ? " and " + std::to_string(rows - 1) + " more" : "")};
  }

  std::string kind;
  rc = query("SELECT type FROM sqlite_master WHERE name = 'prefs'", [&](sqlite3_stmt* st) { kind = textOf(st, 0); });
  if (rc != SQLITE_OK) return fail(rc);
  if (!kind.empty()) {
    // The value column must have no declared type: any affinity would turn texts such as
    // "12" into integers and lose their kind.
    int columns = 0;
    bool shapeOk = kind == "table";
    rc = query("SELECT name, type, pk FROM pragma_table_info('prefs')", [&](sqlite3_stmt* st) {
      const unsigned char* name = sqlite3_column_text(st, 0);
      const unsigned char* type = sqlite3_column_text(st, 1);
      const int pk = sqlite3_column_int(st, 2);
      if (columns == 0)
        shapeOk = shapeOk && equalsIgnoreCase(name, "key") && equalsIgnoreCase(type, "text") && pk == 1;
      else if (columns == 1)
        shapeOk = shapeOk && equalsIgnoreCase(name, "value") &&
                  (equalsIgnoreCase(type, "") || equalsIgnoreCase(type, "blob")) && pk == 0;
      ++columns;
    });
    if (rc != SQLITE_OK) return fail(rc);
    if (!shapeOk || columns != 2) return {Attempt::Damaged, "prefs is not a table (key TEXT PRIMARY KEY, value)"};
  }

  std::string mode;
  rc = query("PRAGMA journal_mode=WAL", [&](sqlite3_stmt* st) { mode = textOf(st, 0); });
  if (rc != SQLITE_OK) return fail(rc);
  if (mode != "wal") log::warn("storage: " + file_.string() + " runs in journal mode " + mode + ", not wal");
  // Each write must be on disk when it returns, even across a power cut.
  rc = query("PRAGMA synchronous=FULL", noRows);
  if (rc != SQLITE_OK) return fail(rc);
  rc = query("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)", noRows);
  if (rc != SQLITE_OK) return fail(rc);
  if (sqlite3_db_readonly(db_, "main") == 1) return {Attempt::Failed, "the file is read-only"};

  const struct {
    const char* sql;
    sqlite3_stmt** stmt;
  } statements[] = {
      {"SELECT value FROM prefs WHERE key = ?1", &select_},
      {"INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value", &upsert_},
      {"DELETE FROM prefs WHERE key = ?1", &delete_},
      {"DELETE FROM prefs", &deleteAll_},
  };
  for (const auto& s : statements) {
    rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {};
}

void SqliteStore::disconnect() {
  for (sqlite3_stmt** s : {&select_, &upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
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

bool SqliteStore::hasKey(const std::string& key) const {
  StatementReset reset{select_};
  sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  return sqlite3_step(select_) == SQLITE_ROW;
}

std::int32_t SqliteStore::getInt(const std::string& key, std::int32_t fallback) const {
  StatementReset reset{select_};
  sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (sqlite3_step(select_) != SQLITE_ROW || sqlite3_column_type(select_, 0) != SQLITE_INTEGER) return fallback;
  // Only this store writes the file, but a value put there by hand may not fit.
  const sqlite3_int64 v = sqlite3_column_int64(select_, 0);
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return fallback;
  return static_cast<std::int32_t>(v);
}

std::string SqliteStore::getString(const std::string& key, const std::string& fallback) const {
  StatementReset reset{select_};
  sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (sqlite3_step(select_) != SQLITE_ROW || sqlite3_column_type(select_, 0) != SQLITE_TEXT) return fallback;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select_, 0)));
}

void SqliteStore::runWrite(sqlite3_stmt* stmt, const std::string& key, const char* what) {
  StatementReset reset{stmt};
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE)
    log::error(std::string("storage: cannot ") + what + " \"" + key + "\" in " + file_.string() + ": " +
               sqlite3_errmsg(db_));
}

void SqliteStore::setInt(const std::string& key, std::int32_t value) {
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(upsert_, 2, value);
  runWrite(upsert_, key, "write");
}

void SqliteStore::setString(const std::string& key, const std::string& value) {
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  runWrite(upsert_, key, "write");
}

void SqliteStore::deleteKey(const std::string& key) {
  sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  runWrite(delete_, key, "delete");
}

void SqliteStore::deleteAll() { runWrite(deleteAll_, "*", "delete"); }

}  // namespace eng
#endif  // __EMSCRIPTEN__
