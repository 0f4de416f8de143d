// Replaces the global operator new of this test program to count allocations while probed.
#include "tests/support/alloc_probe/alloc_probe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> g_count{0};
std::atomic<int> g_probes{0};
}  // namespace

namespace probe {
std::size_t allocations() { return g_count.load(); }
AllocProbe::AllocProbe() : start_(allocations()) { ++g_probes; }
AllocProbe::~AllocProbe() { --g_probes; }
}  // namespace probe

void* operator new(std::size_t size) {
  if (g_probes.load() > 0) ++g_count;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The nothrow forms too: their memory comes back through the plain deletes below, which must
// then be what allocated it (the GL driver's compiler uses them).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (g_probes.load() > 0) ++g_count;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
