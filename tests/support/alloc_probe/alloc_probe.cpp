// The replaced global operator new and delete, malloc-backed, and the count behind them.
#include "tests/support/alloc_probe/alloc_probe.h"

#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> g_count{0};
std::atomic<int> g_probes{0};
std::atomic<bool> g_tracing{false};
std::atomic<int> g_traced{0};
probe::Trace g_traces[probe::kMaxTraces];

[[gnu::noinline]] void counted(std::size_t size) {
  if (g_probes.load(std::memory_order_relaxed) <= 0) return;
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
AllocProbe::AllocProbe() : start_(allocations()) {
  g_traced = 0;
  ++g_probes;
}
AllocProbe::~AllocProbe() { --g_probes; }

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

// GCC cannot see that each replaced new is paired with the replaced delete.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  counted(size);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The nothrow forms too: their memory comes back through the plain deletes below, which must
// then be what allocated it (the GL driver's compiler uses them).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  counted(size);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
