// Counts the heap allocations a program makes while a probe is alive, by replacing the global
// operator new and, for probes that ask, malloc and its kin (what C libraries such as SQLite
// call). The one copy for tests and benchmarks; link it whole (nothing names the replaced
// functions). Under AddressSanitizer malloc stays the sanitizer's and only operator new counts. With tracing on, the
// first allocations under a probe keep their call stacks, to say where an allocating frame allocates.
#pragma once
#include <cstddef>

namespace probe {

// Allocations counted so far (only while at least one probe is alive).
std::size_t allocations();

// What a probe counts: operator new only (a driver's own malloc in a GL frame is not ours), or
// every heap allocation of the process.
enum class Count { New, NewAndMalloc };
// False where malloc cannot be replaced (sanitizer builds): NewAndMalloc then counts new only.
bool countsMalloc();

class AllocProbe {
 public:
  explicit AllocProbe(Count what = Count::New);
  ~AllocProbe();
  AllocProbe(const AllocProbe&) = delete;
  AllocProbe& operator=(const AllocProbe&) = delete;
  std::size_t count() const { return allocations() - start_; }

 private:
  std::size_t start_;
  bool malloc_;
};

// Call stacks: off until enabled; each probe starts with none kept.
constexpr int kTraceDepth = 28;
constexpr int kMaxTraces = 256;
struct Trace {
  std::size_t size;
  int depth;
  void* frames[kTraceDepth];
};
void enableTracing();  // loads the unwinder first, which allocates
bool tracing();
int tracesKept();  // of the current probe, at most kMaxTraces
const Trace& trace(int i);

}  // namespace probe
