// Object storage: every block holds the bytes asked for without touching another, a freed block
// is handed out again, and objects and components of any size live in it.
#include "engine/core/object_storage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/core.h"

using namespace eng;

namespace {

struct Block {
  unsigned char* p;
  std::size_t bytes;
  unsigned char mark;
};

TEST(ObjectStorage, BlocksOfEverySizeHoldTheirBytesApart) {
  // Each size at the edges of its class and beyond the largest, several blocks at once: a block
  // shorter than asked for, or two blocks sharing bytes, shows as a mark overwritten.
  std::vector<Block> live;
  unsigned char mark = 1;
  for (std::size_t bytes = 1; bytes <= storage::kMaxBlock + 48; ++bytes)
    for (int copy = 0; copy < 3; ++copy) {
      auto* p = static_cast<unsigned char*>(storage::take(bytes));
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u) << bytes << " bytes";
      std::memset(p, mark, bytes);
      live.push_back({p, bytes, mark});
      mark = static_cast<unsigned char>(mark % 250 + 1);
    }
  for (const Block& b : live)
    for (std::size_t i = 0; i < b.bytes; ++i)
      if (b.p[i] != b.mark) {
        ADD_FAILURE() << "a block of " << b.bytes << " bytes lost byte " << i;
        break;
      }
  for (const Block& b : live) storage::give(b.p, b.bytes);
}

TEST(ObjectStorage, AFreedBlockIsHandedOutAgainForItsClass) {
  if (!storage::kBlocksKept) GTEST_SKIP() << "under AddressSanitizer every block is the heap's";
  void* a = storage::take(40);
  const std::size_t spare = storage::spareBlocks(40);
  storage::give(a, 40);
  EXPECT_EQ(storage::spareBlocks(40), spare + 1);
  EXPECT_EQ(storage::spareBlocks(48), spare + 1) << "40 and 48 bytes share a class";
  void* b = storage::take(48);
  EXPECT_EQ(a, b);
  EXPECT_EQ(storage::spareBlocks(40), spare);
  storage::give(b, 48);
}

// Sizes on either side of the largest class: a component's deleting destructor passes its own
// size, so a class that outgrows the blocks goes back to the heap it came from.
template <std::size_t N>
struct Padded : Component {
  unsigned char pad[N] = {};
  int* gone;
  explicit Padded(int* g) : gone(g) {}
  ~Padded() override { ++*gone; }
};

TEST(ObjectStorage, ObjectsAndComponentsOfAnySizeComeAndGo) {
  int gone = 0;
  {
    World w;
    for (int round = 0; round < 3; ++round) {
      GameObject& root = w.createObject("root");
      for (int i = 0; i < 200; ++i) {
        GameObject& o = w.createObject("child with a name longer than a short string", &root.transform());
        o.addComponent<Padded<8>>(&gone);
        o.addComponent<Padded<storage::kMaxBlock>>(&gone);
        o.addComponent<Padded<storage::kMaxBlock * 3>>(&gone);
      }
      ASSERT_EQ(root.transform().childCount(), 200u);
      w.destroy(&root);
      w.flushDestroyed();
      EXPECT_EQ(w.objectCount(), 0u);
    }
  }
  EXPECT_EQ(gone, 3 * 200 * 3);
}

}  // namespace
