// The block lists: one free list per 16-byte size class, chunks that are never given back.
#include "engine/core/object_storage.h"

#include <array>
#include <vector>

namespace eng::storage {
#ifndef ENG_STORAGE_ON_HEAP
namespace {

constexpr std::size_t kGrain = 16;  // every block is aligned like the heap's
constexpr std::size_t kClasses = kMaxBlock / kGrain;
constexpr std::size_t kChunkBytes = std::size_t{16} * 1024;
static_assert(kGrain >= alignof(std::max_align_t));

struct Free {
  Free* next;
};

struct SizeClass {
  Free* head = nullptr;  // blocks given back
  // The newest chunk's blocks never handed out, carved one by one: a page of a chunk is first
  // written when a block on it is taken (each page first written costs a fault, a couple of
  // microseconds at start-up), not all of them when the chunk is made.
  unsigned char* fresh = nullptr;
  unsigned char* freshEnd = nullptr;
  std::size_t spare = 0;  // given back and never handed out
};

struct Lists {
  std::array<SizeClass, kClasses> classes{};
  std::vector<void*> chunks;
};

// Never destroyed: objects held by other statics may go after this file's statics.
Lists& lists() {
  static Lists* l = new Lists;
  return *l;
}

std::size_t classOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGrain; }

// Only once the newest chunk is used up.
void grow(SizeClass& c, std::size_t blockBytes) {
  Lists& l = lists();
  const std::size_t blocks = kChunkBytes / blockBytes;
  auto* chunk = static_cast<unsigned char*>(::operator new(blocks* blockBytes));
  l.chunks.push_back(chunk);
  c.fresh = chunk;
  c.freshEnd = chunk + blocks * blockBytes;
  c.spare += blocks;
}

}  // namespace
#endif

#ifdef ENG_STORAGE_ON_HEAP
void* take(std::size_t bytes) { return ::operator new(bytes); }
void give(void* p, std::size_t) noexcept { ::operator delete(p); }
std::size_t spareBlocks(std::size_t) { return 0; }
#else
void* take(std::size_t bytes) {
  if (bytes > kMaxBlock) return ::operator new(bytes);
  const std::size_t k = classOf(bytes);
  SizeClass& c = lists().classes[k];
  if (Free* f = c.head) {
    c.head = f->next;
    --c.spare;
    return f;
  }
  const std::size_t blockBytes = (k + 1) * kGrain;
  if (c.fresh == c.freshEnd) grow(c, blockBytes);
  void* block = c.fresh;
  c.fresh += blockBytes;
  --c.spare;
  return block;
}

void give(void* p, std::size_t bytes) noexcept {
  if (!p) return;
  if (bytes > kMaxBlock) {
    ::operator delete(p);
    return;
  }
  SizeClass& c = lists().classes[classOf(bytes)];
  auto* f = static_cast<Free*>(p);
  f->next = c.head;
  c.head = f;
  ++c.spare;
}

std::size_t spareBlocks(std::size_t bytes) { return bytes > kMaxBlock ? 0 : lists().classes[classOf(bytes)].spare; }
#endif

}  // namespace eng::storage
