// The localStorage key-value store: JS glue through EM_JS, loading at start and the commit.
#ifdef __EMSCRIPTEN__
#include "engine/storage/web_store.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/core/log.h"

namespace {

// All return a negative number when localStorage is missing or throws: -2 when it is full
// (a quota error), -1 otherwise (blocked, private mode, no storage).
// Texts cross as UTF-8 with explicit lengths; a NUL inside a text would end it early, and the
// game never stores one.

// clang-format off
EM_JS(int, rf_ls_count, (), {
  try {
    return localStorage.length;
  } catch (e) {
    return -1;
  }
});

// Copies the key at `index` (or its value when `wantValue`) into buf[0..cap) as UTF-8 with a
// terminating NUL; returns the byte length it needs (without the NUL).
EM_JS(int, rf_ls_entry_at, (int index, int wantValue, char* buf, int cap), {
  try {
    var key = localStorage.key(index);
    if (key === null) return -1;
    var text = wantValue ? localStorage.getItem(key) : key;
    if (text === null) return -1;
    var need = lengthBytesUTF8(text);
    if (cap > need) stringToUTF8(text, buf, cap);
    return need;
  } catch (e) {
    return -1;
  }
});

EM_JS(int, rf_ls_set, (const char* key, int keyLen, const char* value, int valueLen), {
  try {
    localStorage.setItem(UTF8ToString(key, keyLen), UTF8ToString(value, valueLen));
    return 0;
  } catch (e) {
    return e && (e.name === "QuotaExceededError" || e.code === 22) ? -2 : -1;
  }
});

EM_JS(int, rf_ls_remove, (const char* key, int keyLen), {
  try {
    localStorage.removeItem(UTF8ToString(key, keyLen));
    return 0;
  } catch (e) {
    return -1;
  }
});

// Writes a fresh id for this page view at `owner` (removed first: a full storage may refuse
// the write, and then no older tab's id stays behind to shut this one out).
EM_JS(void, rf_ls_claim, (const char* owner), {
  var id = Date.now().toString(36) + "-" + Math.random().toString(36).slice(2);
  Module["ringfallTab"] = id;
  try {
    var key = UTF8ToString(owner);
    localStorage.removeItem(key);
    localStorage.setItem(key, id);
  } catch (e) {
  }
});

// 0 when another page view has claimed `owner` since this one did.
EM_JS(int, rf_ls_owned, (const char* owner), {
  try {
    var id = localStorage.getItem(UTF8ToString(owner));
    return id === null || id === Module["ringfallTab"] ? 1 : 0;
  } catch (e) {
    return 1;
  }
});

// Removes every key starting with `prefix`; other pages' keys on the same origin stay.
EM_JS(int, rf_ls_remove_prefixed, (const char* prefix), {
  try {
    var p = UTF8ToString(prefix);
    var doomed = [];
    for (var i = 0; i < localStorage.length; ++i) {
      var k = localStorage.key(i);
      if (k !== null && k.startsWith(p)) doomed.push(k);
    }
    doomed.forEach(function(k) { localStorage.removeItem(k); });
    return 0;
  } catch (e) {
    return -1;
  }
});
// clang-format on

bool readEntry(int index, bool value, std::vector<char>& buf, std::string* out) {
  int need = rf_ls_entry_at(index, value ? 1 : 0, buf.data(), static_cast<int>(buf.size()));
  if (need < 0) return false;
  if (static_cast<std::size_t>(need) >= buf.size()) {
    buf.resize(static_cast<std::size_t>(need) + 1);
    need = rf_ls_entry_at(index, value ? 1 : 0, buf.data(), static_cast<int>(buf.size()));
    if (need < 0) return false;
  }
  out->assign(buf.data(), static_cast<std::size_t>(need));
  return true;
}

}  // namespace

namespace eng {

WebStore::WebStore() {
  key_.reserve(64);
  value_.reserve(64);
  const int count = rf_ls_count();
  rf_ls_claim(kOwnerKey);
  if (count < 0) {
    log::warn("storage: cannot read the browser's localStorage; progress lasts only while this page stays open");
    return;
  }
  const std::string prefix = kKeyPrefix;
  std::vector<char> buf(256);
  std::string key, value;
  for (int i = 0; i < count; ++i) {
    if (!readEntry(i, false, buf, &key) || key.compare(0, prefix.size(), prefix) != 0) continue;
    if (!readEntry(i, true, buf, &value)) continue;
    key.erase(0, prefix.size());
    if (value.compare(0, 2, "s:") == 0) {
      loadText(key, value.substr(2));
      continue;
    }
    if (value.compare(0, 2, "i:") == 0) {
      errno = 0;
      char* end = nullptr;
      const long long v = std::strtoll(value.c_str() + 2, &end, 10);
      if (errno == 0 && end != value.c_str() + 2 && *end == '\0' && v >= std::numeric_limits<std::int32_t>::min() &&
          v <= std::numeric_limits<std::int32_t>::max()) {
        loadInt(key, static_cast<std::int32_t>(v));
        continue;
      }
    }
    loadForeign(key);
    log::warn("storage: ignoring localStorage entry " + prefix + key + " with unreadable value \"" + value + "\"");
  }
}

WriteBehindStore::Outcome WebStore::persist(const std::vector<Entry>& entries, bool everything, bool wipe) {
  auto failed = [](int rc, const char* what) {
    return Outcome{rc == -2 ? SaveProblem::DiskFull : SaveProblem::ReadOnly,
                   std::string("cannot ") + what + " the browser's localStorage" +
                       (rc == -2 ? " (its quota for this site is used up)" : " (blocked or missing)")};
  };
  if (!rf_ls_owned(kOwnerKey))
    return Outcome{SaveProblem::Busy, "the game was opened in another tab, which saves from now on"};
  if (wipe) {
    if (const int rc = rf_ls_remove_prefixed(kKeyPrefix); rc < 0) return failed(rc, "clear");
  }
  for (const Entry& e : entries) {
    if (!everything && !e.dirty) continue;
    if (e.kind == Kind::Foreign && e.present) continue;
    key_.assign(kKeyPrefix).append(e.key);
    int rc = 0;
    if (!e.present) {
      rc = rf_ls_remove(key_.data(), static_cast<int>(key_.size()));
    } else {
      if (e.kind == Kind::Int) {
        char digits[16];
        const int n = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(e.number));
        value_.assign("i:").append(digits, static_cast<std::size_t>(n));
      } else {
        value_.assign("s:").append(e.text);
      }
      rc = rf_ls_set(key_.data(), static_cast<int>(key_.size()), value_.data(), static_cast<int>(value_.size()));
    }
    if (rc < 0) return failed(rc, e.present ? "write" : "delete from");
  }
  return {};
}

}  // namespace eng
#endif  // __EMSCRIPTEN__
