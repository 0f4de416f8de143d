// The key-value contract, run on every desktop back-end, and the process-wide store slot.
#include "engine/storage/store.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "engine/core/log.h"
#include "engine/storage/memory_store.h"
#include "engine/storage/sqlite_store.h"
#include "tests/engine/storage/storage_fixture.h"

namespace {

// Runs one set of key-value checks on both back-ends through the KeyValueStore interface, so a
// difference between them fails under the name of the back-end that strays. Each row of kBackends
// pairs that name with a factory, which the fixture calls on a fresh folder before a test body
// runs; the body then reaches the store through s(). The slot test stands apart: it works on the
// process-wide store, so it empties the slot both before and after itself.
struct Backend {
  const char* name;
  std::function<std::unique_ptr<eng::KeyValueStore>(const std::filesystem::path& dir)> open;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// Backend would show as raw bytes.
void PrintTo(const Backend& b, std::ostream* os) { *os << b.name; }

const Backend kBackends[] = {
    {"Memory", [](const std::filesystem::path&) { return std::make_unique<eng::MemoryStore>(); }},
    {"Sqlite",
     [](const std::filesystem::path& dir) -> std::unique_ptr<eng::KeyValueStore> {
       std::string error;
       auto s = eng::SqliteStore::openInFolder(dir, &error);
       // ASSERT_TRUE would not compile in a lambda that returns a value. A failed open is recorded
       // here with its reason, and the null goes on to SetUp.
       EXPECT_TRUE(s) << error;
       return s;
     }},
};

class StoreContract : public storage_test::TempFolder, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    // The base goes first: dir() is an empty path until it has made the folder.
    TempFolder::SetUp();
    store_ = GetParam().open(dir());
    // A fatal failure in SetUp skips the test body, so s() is not called on a null store.
    ASSERT_TRUE(store_);
  }
  eng::KeyValueStore& s() { return *store_; }

 private:
  std::unique_ptr<eng::KeyValueStore> store_;
};

TEST_P(StoreContract, IntegersRoundTripIncludingExtremes) {
  const std::int32_t values[] = {
      0, 1, -1, 250, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()};
  for (std::int32_t v : values) {
    // One key is rewritten throughout, so each value must also replace the last. The fallback 7 is
    // not among the values, so falling back cannot pass for a read.
    s().setInt("n", v);
    EXPECT_EQ(s().getInt("n", 7), v);
  }
  EXPECT_EQ(s().getInt("absent", 42), 42);
  EXPECT_FALSE(s().hasKey("absent"));
}

TEST_P(StoreContract, TextsRoundTripByteForByte) {
  const std::string values[] = {"true", "", "false", "héllo ✓ 世界", std::string(5000, 'x'), "line\nbreak\ttab"};
  for (const std::string& v : values) {
    s().setString("t", v);
    // Matters for the empty text: it counts as a stored value, not as an absent key.
    EXPECT_TRUE(s().hasKey("t"));
    EXPECT_EQ(s().getString("t", "fallback"), v);
  }
  EXPECT_EQ(s().getString("absent", "fallback"), "fallback");
}

TEST_P(StoreContract, KindsAreKeptApart) {
  s().setInt("num", 12);
  s().setString("txt", "12");
  // A read of the other kind gives the caller's fallback; 12 is not turned into "12", nor the
  // reverse.
  EXPECT_EQ(s().getString("num", "fb"), "fb");
  EXPECT_EQ(s().getInt("txt", -5), -5);
  EXPECT_EQ(s().getInt("num", 0), 12);
  EXPECT_EQ(s().getString("txt", ""), "12");

  // Rewriting a key with the other kind replaces the old value and its kind.
  s().setString("num", "now text");
  EXPECT_EQ(s().getInt("num", -1), -1);
  EXPECT_EQ(s().getString("num", ""), "now text");
  s().setInt("txt", 3);
  EXPECT_EQ(s().getString("txt", "fb"), "fb");
  EXPECT_EQ(s().getInt("txt", 0), 3);
}

TEST_P(StoreContract, KeysWithQuotesAndSqlAreStoredLiterally) {
  const std::string keys[] = {"it's", "say \"hi\"", "'); DROP TABLE prefs; --", "x' OR '1'='1", "%_*", ""};
  int i = 0;
  for (const std::string& k : keys) s().setInt(k, ++i);
  s().setString("plain", "Robert'); DELETE FROM prefs; --");
  // Counting restarts so that each key expects its own number, 1 to 6 in array order. Two keys
  // sharing an entry would show the later number under the earlier key.
  i = 0;
  for (const std::string& k : keys) EXPECT_EQ(s().getInt(k, 0), ++i) << k;
  EXPECT_EQ(s().getString("plain", ""), "Robert'); DELETE FROM prefs; --");
  EXPECT_FALSE(s().hasKey("x"));  // a pattern key must not match other keys
  EXPECT_FALSE(s().hasKey("it"));
}

TEST_P(StoreContract, KeysAreCaseSensitive) {
  s().setInt("Mute", 1);
  EXPECT_FALSE(s().hasKey("mute"));
  EXPECT_EQ(s().getInt("MUTE", 0), 0);
}

TEST_P(StoreContract, DeleteKeyAndDeleteAll) {
  s().setInt("a", 1);
  s().setString("b", "two");
  s().setInt("c", 3);
  s().deleteKey("a");
  // Deleting an absent key must be harmless; "b" is read below to show that it survived.
  s().deleteKey("never-there");
  EXPECT_FALSE(s().hasKey("a"));
  EXPECT_EQ(s().getInt("a", -1), -1);
  EXPECT_EQ(s().getString("b", ""), "two");
  s().deleteAll();
  EXPECT_FALSE(s().hasKey("b"));
  EXPECT_FALSE(s().hasKey("c"));
  s().setInt("a", 9);  // still usable after clearing
  EXPECT_EQ(s().getInt("a", 0), 9);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreContract, ::testing::ValuesIn(kBackends),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int linesContaining(const char* fragment) {
  int n = 0;
  for (const auto& l : eng::log::captured())
    if (l.find(fragment) != std::string::npos) ++n;
  return n;
}

TEST(StoreSlot, MemoryStoreServesUntilInstalledAndWarnsOnce) {
  eng::installStore(nullptr);
  eng::log::clearCapture();
  eng::log::startCapture();
  eng::store().setInt("early", 5);
  EXPECT_EQ(eng::store().getInt("early", 0), 5);
  eng::store().hasKey("early");
  eng::log::stopCapture();
  EXPECT_EQ(linesContaining("memory store"), 1);

  // Installing hands back the stand-in, with what was written to it.
  auto previous = eng::installStore(std::make_unique<eng::MemoryStore>());
  ASSERT_TRUE(previous);
  EXPECT_EQ(previous->getInt("early", 0), 5);
  // Values are not carried over: "early" stays with the store handed back.
  EXPECT_FALSE(eng::store().hasKey("early"));

  eng::store().setString("k", "v");
  // Installing null returns ownership of the current store and leaves the slot empty for whatever
  // test runs next.
  auto installed = eng::installStore(nullptr);
  ASSERT_TRUE(installed);
  EXPECT_EQ(installed->getString("k", ""), "v");
  eng::log::clearCapture();
}

}  // namespace
