// The token free list: fixed blocks, carved from chunks that are never given back.
#include "engine/core/life_token.h"

#include <atomic>
#include <mutex>
#include <new>
#include <vector>

namespace eng {
namespace {

constexpr std::size_t kBlockBytes = 48;  // holds the control block of allocate_shared<char>
constexpr std::size_t kChunkBlocks = 512;

union Block {
  Block* next;
  alignas(std::max_align_t) unsigned char bytes[kBlockBytes];
};

// A token is dropped on another thread rarely (a handle held by a worker); a spin lock costs the
// main thread a few instructions a token where a mutex costs a call into the thread library.
class SpinLock {
 public:
  void lock() noexcept {
    while (flag_.test_and_set(std::memory_order_acquire)) {
    }
  }
  void unlock() noexcept { flag_.clear(std::memory_order_release); }

 private:
  std::atomic_flag flag_ = ATOMIC_FLAG_INIT;
};

struct FreeList {
  SpinLock mutex;
  Block* head = nullptr;  // tokens given back
  // Per chunk, its blocks never handed out, carved one by one from the newest: a reserve for
  // thousands of tokens writes none of their pages (each page first written costs a fault)
  // until they are used.
  struct Fresh {
    Block* next;
    Block* end;
  };
  std::vector<Fresh> fresh;
  std::size_t spare = 0;  // given back and never handed out
  std::vector<Block*> chunks;

  void grow(std::size_t blocks) {
    Block* chunk = new Block[blocks];
    chunks.push_back(chunk);
    fresh.push_back({chunk, chunk + blocks});
    spare += blocks;
  }
};

// Never destroyed: tokens held by other statics may be dropped after this file's statics go.
FreeList& freeList() {
  static FreeList* list = new FreeList;
  return *list;
}

void* take() {
  FreeList& f = freeList();
  std::lock_guard lock(f.mutex);
  if (Block* b = f.head) {
    f.head = b->next;
    --f.spare;
    return b;
  }
  while (!f.fresh.empty() && f.fresh.back().next == f.fresh.back().end) f.fresh.pop_back();
  if (f.fresh.empty()) f.grow(kChunkBlocks);
  --f.spare;
  return f.fresh.back().next++;
}

void give(void* p) noexcept {
  FreeList& f = freeList();
  std::lock_guard lock(f.mutex);
  Block* b = static_cast<Block*>(p);
  b->next = f.head;
  f.head = b;
  ++f.spare;
}

template <class T>
struct TokenAllocator {
  using value_type = T;
  TokenAllocator() noexcept = default;
  template <class U>
  TokenAllocator(const TokenAllocator<U>&) noexcept {}  // NOLINT: rebinding, as allocators do
  T* allocate(std::size_t n) {
    static_assert(sizeof(T) <= kBlockBytes && alignof(T) <= alignof(std::max_align_t));
    if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
    return static_cast<T*>(take());
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n != 1)
      ::operator delete(p);
    else
      give(p);
  }
  template <class U>
  bool operator==(const TokenAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace

std::shared_ptr<const void> makeLifeToken() { return std::allocate_shared<char>(TokenAllocator<char>{}, '\0'); }

void reserveLifeTokens(std::size_t count) {
  FreeList& f = freeList();
  std::lock_guard lock(f.mutex);
  if (f.spare >= count) return;
  const std::size_t need = count - f.spare;
  f.grow((need + kChunkBlocks - 1) / kChunkBlocks * kChunkBlocks);
}

std::size_t spareLifeTokens() {
  FreeList& f = freeList();
  std::lock_guard lock(f.mutex);
  return f.spare;
}

}  // namespace eng
