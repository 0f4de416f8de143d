// The heap's start-up shape: after prepareHeap the heap's growth is advised for huge pages from a
// huge page's boundary on, no small page lies in that stretch (the kernel never gives a huge page
// to a 2 MiB range already holding a small one, so one header written there before the advice
// loses the range), and what malloc hands out next comes from there.
#include "engine/core/heap.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;

// Read into a static buffer, not the heap: the reading must not itself write the heap it looks at.
std::string_view ReadProc(const char* path) {
  static char buffer[1 << 20];
  const int fd = open(path, O_RDONLY);
  if (fd < 0) return {};
  std::size_t n = 0;
  for (ssize_t got; n < sizeof buffer && (got = read(fd, buffer + n, sizeof buffer - n)) > 0;)
    n += static_cast<std::size_t>(got);
  close(fd);
  return {buffer, n};
}

struct Mapping {
  std::uintptr_t begin = 0, end = 0;
  std::size_t rssKb = 0, hugeKb = 0;
  bool advised = false;  // "hg" among its flags
};

std::size_t FieldKb(std::string_view block, std::string_view name) {
  const std::size_t at = block.find(name);
  if (at == std::string_view::npos) return 0;
  std::size_t p = at + name.size();
  while (p < block.size() && block[p] == ' ') ++p;
  std::size_t kb = 0;
  std::from_chars(block.data() + p, block.data() + block.size(), kb);
  return kb;
}

// The heap's mappings as the kernel lists them now (the table's room is taken before the reading).
std::vector<Mapping> HeapMappings() {
  const std::string_view smaps = ReadProc("/proc/self/smaps");
  std::vector<Mapping> out;
  out.reserve(16);
  std::size_t at = 0;
  while (at < smaps.size()) {
    const std::size_t next = smaps.find("\nVmFlags:", at);
    if (next == std::string_view::npos) break;
    const std::size_t end = smaps.find('\n', next + 1);
    const std::string_view block = smaps.substr(at, end - at);
    const std::string_view flags = smaps.substr(next, end - next);
    at = end == std::string_view::npos ? smaps.size() : end + 1;
    const std::string_view head = block.substr(0, block.find('\n'));
    if (head.find("[heap]") == std::string_view::npos) continue;
    Mapping m;
    const std::size_t dash = head.find('-');
    std::from_chars(head.data(), head.data() + dash, m.begin, 16);
    std::from_chars(head.data() + dash + 1, head.data() + head.size(), m.end, 16);
    m.rssKb = FieldKb(block, "\nRss:");
    m.hugeKb = FieldKb(block, "\nAnonHugePages:");
    m.advised = flags.find(" hg") != std::string_view::npos;
    out.push_back(m);
  }
  return out;
}

bool HugePagesOffered() {
  const std::string_view mode = ReadProc("/sys/kernel/mm/transparent_hugepage/enabled");
  return !mode.empty() && mode.find("[never]") == std::string_view::npos;
}

// Faults the kernel served with small pages for want of a free huge one, machine-wide: on a
// machine whose memory is fragmented that is the kernel's choice, not a small page written early.
std::size_t HugeFaultFallbacks() {
  const std::string_view vmstat = ReadProc("/proc/vmstat");
  constexpr std::string_view kName = "\nthp_fault_fallback ";
  const std::size_t at = vmstat.find(kName);
  std::size_t n = 0;
  if (at != std::string_view::npos)
    std::from_chars(vmstat.data() + at + kName.size(), vmstat.data() + vmstat.size(), n);
  return n;
}

TEST(Heap, GrowthIsAdvisedForHugePagesFromABoundaryWithNoSmallPageInIt) {
  if (kOwnAllocator) GTEST_SKIP() << "the sanitizer's allocator keeps no program-break heap";
  if (ReadProc("/sys/kernel/mm/transparent_hugepage/enabled").empty())
    GTEST_SKIP() << "this kernel has no transparent huge pages";
  const std::size_t fallbacksBefore = HugeFaultFallbacks();
  ASSERT_TRUE(eng::prepareHeap());
  EXPECT_TRUE(eng::prepareHeap()) << "a second call keeps the first's answer and changes nothing";

  const std::vector<Mapping> before = HeapMappings();
  const Mapping* advised = nullptr;
  for (const Mapping& m : before)
    if (m.advised) advised = &m;
  ASSERT_NE(advised, nullptr) << "no part of the heap is advised for huge pages";
  EXPECT_EQ(advised->begin % kHuge, 0u) << "the advised stretch starts inside a huge page's range";
  EXPECT_GE(advised->end - advised->begin, std::uintptr_t{16} << 20);
  if (HugePagesOffered()) {
    EXPECT_EQ(advised->rssKb, advised->hugeKb) << "a small page was written in the advised stretch";
  }
  const Mapping stretch = *advised;

  // What malloc hands out now comes from there (once the blocks freed before are taken again).
  std::vector<unsigned char*> blocks;
  blocks.reserve(3 << 10);
  std::size_t inside = 0;
  for (int i = 0; i < 3 << 10; ++i) {
    auto* p = static_cast<unsigned char*>(std::malloc(1 << 10));
    p[0] = p[(1 << 10) - 1] = 1;
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    if (a >= stretch.begin && a < stretch.end) ++inside;
    blocks.push_back(p);
  }
  EXPECT_GT(inside, blocks.size() / 2);
  if (HugePagesOffered() && HugeFaultFallbacks() == fallbacksBefore) {
    for (const Mapping& m : HeapMappings()) {
      if (m.begin != stretch.begin) continue;
      EXPECT_GE(m.hugeKb, 2048u) << "3 MiB written in the advised stretch, none of it in a huge page";
      EXPECT_EQ(m.rssKb, m.hugeKb) << "a small page was written in the advised stretch";
    }
  }
  for (unsigned char* p : blocks) std::free(p);
}

}  // namespace
