// The replaced global operator new and delete, and malloc, calloc, realloc and the aligned forms
// over glibc's own entry points, and the count behind them.
#include "tests/support/alloc_probe/alloc_probe.h"

#include <execinfo.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#include "tests/support/asan_build.h"

namespace {
std::atomic<std::size_t> g_count{0};
std::atomic<int> g_probes{0};
std::atomic<int> g_mallocProbes{0};
std::atomic<bool> g_tracing{false};
std::atomic<int> g_traced{0};
probe::Trace g_traces[probe::kMaxTraces];

thread_local bool t_inside = false;  // backtrace() may allocate: not counted twice

[[gnu::noinline]] void counted(std::size_t size) {
  if (g_probes.load(std::memory_order_relaxed) <= 0 || t_inside) return;
  t_inside = true;
  struct Leave {
    ~Leave() { t_inside = false; }
  } leave;
  g_count.fetch_add(1, std::memory_order_relaxed);
  if (!g_tracing.load(std::memory_order_relaxed)) return;
  const int i = g_traced.fetch_add(1, std::memory_order_relaxed);
  if (i >= probe::kMaxTraces) return;
  g_traces[i].size = size;
  g_traces[i].depth = backtrace(g_traces[i].frames, probe::kTraceDepth);  // malloc, not operator new
}
}  // namespace

namespace probe {
std::size_t allocations() { return g_count.load(); }
AllocProbe::AllocProbe(Count what) : start_(allocations()), malloc_(what == Count::NewAndMalloc) {
  g_traced = 0;
  ++g_probes;
  if (malloc_) ++g_mallocProbes;
}
AllocProbe::~AllocProbe() {
  if (malloc_) --g_mallocProbes;
  --g_probes;
}

void enableTracing() {
  void* warm[1];
  backtrace(warm, 1);
  g_tracing = true;
}
bool tracing() { return g_tracing.load(); }
int tracesKept() {
  const int n = g_traced.load();
  return n < kMaxTraces ? n : kMaxTraces;
}
const Trace& trace(int i) { return g_traces[i]; }
}  // namespace probe

#if defined(RF_ASAN_BUILD)
namespace {
void* rawMalloc(std::size_t size) { return std::malloc(size); }
}  // namespace
bool probe::countsMalloc() { return false; }
#else
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}
namespace {
void* rawMalloc(std::size_t size) { return __libc_malloc(size); }
void countedMalloc(std::size_t size) {
  if (g_mallocProbes.load(std::memory_order_relaxed) > 0) counted(size);
}
}  // namespace
bool probe::countsMalloc() { return true; }

extern "C" {
void* malloc(std::size_t size) {
  countedMalloc(size);
  return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
  countedMalloc(n * size);
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
  countedMalloc(size);
  return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t size) {
  countedMalloc(size);
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  void* p = memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
#endif

// GCC cannot see that each replaced new is paired with the replaced delete.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  counted(size);
  if (void* p = rawMalloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The nothrow forms too: their memory comes back through the plain deletes below, which must
// then be what allocated it (the GL driver's compiler uses them).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  counted(size);
  return rawMalloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
