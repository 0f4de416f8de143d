// Size classes of 2^k and 3*2^(k-1) bytes with a free list each; blocks above the largest
// class come from and go back to the system allocator.
#ifndef __EMSCRIPTEN__
#include "engine/storage/sqlite_memory.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/core/log.h"

namespace eng {
namespace {

constexpr std::size_t kHeader = 16;  // keeps the 16-byte alignment malloc gives
constexpr int kClasses = 28;         // 16 B .. 192 KiB
constexpr int kLarge = -1;

struct Header {
  int cls;
  int pad;
  std::size_t size;  // usable bytes
};
static_assert(sizeof(Header) <= kHeader);

struct Pool {
  std::mutex mutex;
  void* free[kClasses] = {};
  std::size_t sizes[kClasses] = {};
  Pool() {
    for (int i = 0; i < kClasses; ++i) sizes[i] = (i % 2 == 0 ? 16u : 24u) << (i / 2);
  }
};
Pool& pool() {
  static Pool p;
  return p;
}

int classFor(std::size_t total) {
  const Pool& p = pool();
  for (int i = 0; i < kClasses; ++i)
    if (p.sizes[i] >= total) return i;
  return kLarge;
}

Header* headerOf(void* user) { return reinterpret_cast<Header*>(static_cast<char*>(user) - kHeader); }

void* take(int n) {
  if (n <= 0) return nullptr;
  const std::size_t total = static_cast<std::size_t>(n) + kHeader;
  const int cls = classFor(total);
  Pool& p = pool();
  void* block = nullptr;
  if (cls != kLarge) {
    std::lock_guard<std::mutex> lock(p.mutex);
    if ((block = p.free[cls])) std::memcpy(static_cast<void*>(&p.free[cls]), block, sizeof(void*));
  }
  const std::size_t bytes = cls == kLarge ? total : p.sizes[cls];
  if (!block && !(block = std::malloc(bytes))) return nullptr;
  auto* h = static_cast<Header*>(block);
  h->cls = cls;
  h->size = bytes - kHeader;
  return static_cast<char*>(block) + kHeader;
}

void give(void* user) {
  if (!user) return;
  Header* h = headerOf(user);
  if (h->cls == kLarge) {
    std::free(h);
    return;
  }
  const int cls = h->cls;  // the link to the next free block goes over the header
  Pool& p = pool();
  std::lock_guard<std::mutex> lock(p.mutex);
  std::memcpy(h, static_cast<const void*>(&p.free[cls]), sizeof(void*));
  p.free[cls] = h;
}

int sizeOf(void* user) { return user ? static_cast<int>(headerOf(user)->size) : 0; }

void* resize(void* user, int n) {
  if (static_cast<std::size_t>(n) <= static_cast<std::size_t>(sizeOf(user))) return user;
  void* bigger = take(n);
  if (!bigger) return nullptr;
  std::memcpy(bigger, user, static_cast<std::size_t>(sizeOf(user)));
  give(user);
  return bigger;
}

int roundUp(int n) {
  const int cls = classFor(static_cast<std::size_t>(n) + kHeader);
  return cls == kLarge ? (n + 7) & ~7 : static_cast<int>(pool().sizes[cls] - kHeader);
}

int init(void*) { return SQLITE_OK; }
void shutdown(void*) {}

}  // namespace

bool useRecycledSqliteMemory() {
  static const bool installed = [] {
    static const sqlite3_mem_methods methods = {take, give, resize, sizeOf, roundUp, init, shutdown, nullptr};
    const int rc = sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
    if (rc != SQLITE_OK) log::info("storage: SQLite was in use before the store opened; it keeps the system allocator");
    // Pages of the cache one at a time, as the file's few pages need them: its first twenty at
    // once, each written to thread it, were twenty-odd fresh pages of memory at start-up.
    if (rc == SQLITE_OK) sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    return rc == SQLITE_OK;
  }();
  return installed;
}

}  // namespace eng
#endif  // __EMSCRIPTEN__
