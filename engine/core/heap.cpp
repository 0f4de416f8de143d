// prepareHeap: glibc's main heap grows by moving the program break, and the kernel backs an
// advised stretch of it with huge pages only where no page of a 2 MiB range was written before
// the advice: a range already holding a small page stays in small pages.
#include "engine/core/heap.h"

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#endif

namespace eng {

#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE)
namespace {

std::uintptr_t programBreak() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }

bool shapeHeap() {
  // Start-up and the first level grew the heap in about 35 steps of 132 KiB, a call into the
  // kernel each.
  mallopt(M_TOP_PAD, 16 << 20);
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  // The break moved by hand to a page short of a huge page's boundary: malloc, finding it moved,
  // starts its next step there, and the headers it writes while taking the step stay in that one
  // page. The room skipped is never written, so it costs no memory.
  const std::uintptr_t before = programBreak();
  const std::uintptr_t boundary = (before + page + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t start = boundary - page;
  if (start != before && sbrk(static_cast<intptr_t>(start - before)) == reinterpret_cast<void*>(-1)) return false;

  // Small blocks until one makes malloc take its step: each is carved from what is left at the
  // top of the heap (or from free blocks), and the one that does not fit is placed at the step's
  // start, where its header and the next one's fit in that page. Start-up leaves far less than
  // the blocks' 512 KiB free; most of what is left at the top goes in one block first (some
  // thirty small ones took 30 us).
  constexpr int kMaxBlocks = 256;
  void* blocks[kMaxBlocks] = {};
  int taken = 0;
  if (const std::size_t left = mallinfo2().keepcost; left > 2 * page) blocks[taken++] = std::malloc(left - 2 * page);
  while (taken < kMaxBlocks && programBreak() == start) blocks[taken++] = std::malloc(page / 2);
  const std::uintptr_t top = programBreak();
  const bool advised =
      top > boundary + kHuge && madvise(reinterpret_cast<void*>(boundary), top - boundary, MADV_HUGEPAGE) == 0;
  while (taken > 0) std::free(blocks[--taken]);
  return advised;
}

}  // namespace
#endif

bool prepareHeap() {
#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE)
  static const bool advised = shapeHeap();
  return advised;
#else
  return false;
#endif
}

}  // namespace eng
