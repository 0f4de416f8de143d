// Stored values as the game reads them: a prefs.db edited by anyone (integers of any size,
// texts, reals, blobs, nulls under the game's keys), read through the real SQLite store into
// the player record and the skin records, then played on.
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/storage/sqlite_store.h"
#include "engine/storage/store.h"
#include "fuzz/fuzz_support.h"
#include "game/data/player_data.h"
#include "game/data/player_data_store.h"
#include "game/data/skin_record.h"

namespace {

sqlite3* g_db = nullptr;
std::vector<std::string> g_keys;
std::filesystem::path g_dir;
constexpr const char* kFolderPrefix = "rf-fuzz-prefs-";

// The store's file goes with the run that made it.
void RemoveOwnFolder() {
  sqlite3_close(g_db);
  g_db = nullptr;
  eng::installStore(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(g_dir, ec);
}

// Folders of runs that died before their exit (a crash, a kill); a live run keeps its own.
void RemoveFoldersOfDeadRuns(const std::filesystem::path& parent) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(parent, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(kFolderPrefix, 0) != 0) continue;
    char* end = nullptr;
    const long pid = std::strtol(name.c_str() + std::strlen(kFolderPrefix), &end, 10);
    if (*end != '\0' || pid <= 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) std::filesystem::remove_all(e.path(), ec);
  }
}

// Bytes from the input, or zeros past its end.
struct Reader {
  const std::uint8_t* data;
  std::size_t size, at = 0;
  bool more() const { return at < size; }
  std::uint8_t byte() { return at < size ? data[at++] : 0; }
  std::uint64_t word() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = v << 8 | byte();
    return v;
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  // In memory-backed storage where there is one: each input writes the file.
  // RF_FUZZ_SCRATCH names another parent folder (scripts/fuzz.sh checks what is left there).
  std::filesystem::path parent;
  if (const char* scratch = std::getenv("RF_FUZZ_SCRATCH"); scratch && *scratch)
    parent = scratch;
  else
    parent = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  RemoveFoldersOfDeadRuns(parent);
  g_dir = parent / (kFolderPrefix + std::to_string(::getpid()));
  std::filesystem::create_directories(g_dir);
  std::string error;
  auto store = eng::SqliteStore::openInFolder(g_dir, &error);
  if (!store) __builtin_trap();
  eng::installStore(std::move(store));
  if (sqlite3_open((g_dir / eng::SqliteStore::kFileName).c_str(), &g_db) != SQLITE_OK) __builtin_trap();
  // Registered after the store opened, so it runs before SQLite's memory pool goes.
  std::atexit(RemoveOwnFolder);
  sqlite3_exec(g_db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
  g_keys = {"STR_COINS",     "STR_SCORE",     "STR_PLAY_GAME_NUM", "STR_OPEN_APPLICATION",
            "CURRENT_LEVEL", "STR_SHOW_RATE", "REMOVE_ADS",        "CURRENT_CAR"};
  for (int id = 0; id < 20; ++id) {
    g_keys.push_back(rf::SkinRecord::LockedKey(id));
    g_keys.push_back(rf::SkinRecord::LockNumKey(id));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sqlite3_exec(g_db, "BEGIN; DELETE FROM prefs;", nullptr, nullptr, nullptr);
  sqlite3_stmt* put = nullptr;
  sqlite3_prepare_v2(g_db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?, ?)", -1, &put, nullptr);
  Reader in{data, size};
  while (in.more()) {
    const std::string& key = g_keys[in.byte() % g_keys.size()];
    sqlite3_bind_text(put, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    switch (in.byte() % 5) {
      case 0:
        sqlite3_bind_int64(put, 2, static_cast<sqlite3_int64>(in.word()));
        break;
      case 1: {  // a small number near a boundary: the likely edits
        const std::int64_t near[] = {0, 1, -1, INT32_MAX, INT32_MIN, 1LL << 32, 3, 4, 999999999, 100000000};
        sqlite3_bind_int64(put, 2, near[in.byte() % 10] + static_cast<std::int8_t>(in.byte()));
        break;
      }
      case 2: {
        std::string text;
        for (std::uint8_t n = in.byte() % 24; n > 0; --n) text.push_back(static_cast<char>(in.byte()));
        sqlite3_bind_text(put, 2, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
      }
      case 3: {
        const std::uint64_t bits = in.word();
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        sqlite3_bind_double(put, 2, d);
        break;
      }
      default:
        sqlite3_bind_null(put, 2);
    }
    sqlite3_step(put);
    sqlite3_reset(put);
  }
  sqlite3_finalize(put);
  sqlite3_exec(g_db, "COMMIT", nullptr, nullptr, nullptr);

  rf::PlayerData::ResetForTests();
  rf::PlayerData& pd = rf::PlayerData::Instance();
  using S = rf::PlayerDataStore;
  if (pd.GetCoins() < 0 || pd.GetCoins() > S::kMaxCoins || pd.GetBestScore() < 0 || pd.GetCurrentLevel() < 0 ||
      pd.GetCurrentLevel() > S::kMaxLevel || pd.GetOpenAppCount() < 1)
    __builtin_trap();
  // A launch is counted on top of what was read, never wrapping to a first launch.
  if (eng::store().getInt("STR_OPEN_APPLICATION", 0) <= pd.GetOpenAppCount() && pd.GetOpenAppCount() < S::kMaxCount)
    __builtin_trap();
  // Play on from there: a won level, the HUD's next level, the biggest rewards.
  pd.SetCurrentLevel(pd.GetCurrentLevel() + 1);
  const int next = pd.GetCurrentLevel() + 2;
  pd.AddCoins(INT32_MAX);
  pd.AddCoins(200);
  pd.SpendCoins(200);
  if (next < 0 || pd.GetCoins() < 0 || pd.GetCoins() > S::kMaxCoins) __builtin_trap();
  for (int id = 0; id < 20; ++id) {
    rf::SkinRecord skin(id);
    if (skin.GetLockNum() < 0 || skin.GetLockNum() > 3) __builtin_trap();
    skin.SetLockNum(skin.GetLockNum() - 1 < 0 ? 0 : skin.GetLockNum() - 1);
  }
  return 0;
}
