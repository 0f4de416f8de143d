// Storage for game objects, components and their small lists: fixed blocks by size class,
// carved from chunks kept for the process. A level builds and frees about a thousand objects;
// taking them from here costs a few instructions where the heap costs a few hundred, and a block
// freed by one level is the next level's without any trip to the heap.
// Main thread only, like the world. Under AddressSanitizer every block comes from the heap, so
// a use after free is still caught.
#pragma once
#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ENG_STORAGE_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENG_STORAGE_ON_HEAP 1
#endif
#endif

namespace eng::storage {

#ifdef ENG_STORAGE_ON_HEAP
inline constexpr bool kBlocksKept = false;
#else
inline constexpr bool kBlocksKept = true;
#endif

// Blocks up to this size come from the size classes; larger ones from the heap.
inline constexpr std::size_t kMaxBlock = 512;

void* take(std::size_t bytes);
void give(void* p, std::size_t bytes) noexcept;
// Blocks of the size class that `bytes` falls in, carved and not handed out now (tests).
std::size_t spareBlocks(std::size_t bytes);

// An allocator over the blocks, for the containers objects keep of their own.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() noexcept = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}  // NOLINT: rebinding, as allocators do
  T* allocate(std::size_t n) { return static_cast<T*>(take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { give(static_cast<void*>(p), n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
};

// A base whose class-level operators put objects of every class derived from it in the blocks
// (sized delete passes the size of the object as made).
struct InBlocks {
  static void* operator new(std::size_t bytes) { return take(bytes); }
  static void operator delete(void* p, std::size_t bytes) noexcept { give(p, bytes); }
  static void* operator new(std::size_t bytes, std::align_val_t a) { return ::operator new(bytes, a); }
  static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }
};

}  // namespace eng::storage
