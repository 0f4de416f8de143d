// The resource cache: one load per path (a miss included), shared objects, kinds by file.
#include "game/fx/resource_cache.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "tests/game/data/data_fixture.h"

namespace {
using rf::ResourceCache;

// Exercises the cache on files written during each test and uses loadsAttempted to tell a
// remembered answer from a new load. Hits and misses are both kept by path, so a repeated request
// gives the same result even if the disk has changed since. ResetForTests drops that memory, after
// which Instance has to be fetched again.
class ResourceCacheTest : public rf_test::GameDataTest {};

TEST_F(ResourceCacheTest, MissingPathIsRememberedAndNeverLookedUpAgain) {
  ResourceCache& cache = ResourceCache::Instance();
  EXPECT_EQ(cache.Load("Audio/late"), nullptr);
  rf_test::writeWav(assets() / "Audio" / "late.wav", 0.1);
  // The file exists by now, but the first miss still answers. The typed request shares the entry
  // of the untyped one, so the count stays at 1.
  EXPECT_EQ(cache.Load<eng::AudioClip>("Audio/late"), nullptr);
  EXPECT_EQ(cache.loadsAttempted(), 1u);

  // The file is good: a cache that never missed it finds it.
  ResourceCache::ResetForTests();
  EXPECT_TRUE(ResourceCache::Instance().Load<eng::AudioClip>("Audio/late"));
}

TEST_F(ResourceCacheTest, LoadedObjectIsSharedAndTypedByItsFile) {
  rf_test::writeWav(assets() / "Audio" / "hit plat.wav", 0.2);
  rf_test::writeFile(assets() / "tier.json", R"({"rows": [1, 2, 3]})");
  ResourceCache& cache = ResourceCache::Instance();

  auto clip = cache.Load<eng::AudioClip>("Audio/hit plat");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "hit plat");
  EXPECT_EQ(cache.Load<eng::AudioClip>("Audio/hit plat"), clip);
  // Asking for the wrong kind gives null without loading again or spoiling the entry: the total
  // below is still 2, one for the clip and one for the document.
  EXPECT_EQ(cache.Load<nlohmann::json>("Audio/hit plat"), nullptr);  // a clip, not a document

  auto doc = cache.Load<nlohmann::json>("tier");
  ASSERT_TRUE(doc);
  EXPECT_EQ((*doc)["rows"].size(), 3u);
  EXPECT_EQ(cache.Load<nlohmann::json>("tier"), doc);
  EXPECT_EQ(cache.loadsAttempted(), 2u);
  EXPECT_EQ(cache.Entry("tier")->path, "tier");
}

TEST_F(ResourceCacheTest, EmptyPathGivesNothingAndIsNotRemembered) {
  ResourceCache& cache = ResourceCache::Instance();
  EXPECT_EQ(cache.Load(""), nullptr);
  EXPECT_EQ(cache.Entry(""), nullptr);
  EXPECT_EQ(cache.size(), 0u);
}

TEST_F(ResourceCacheTest, UnreadableFilesAreLoggedOnceAndCachedAsMissing) {
  // The array is still open when the closing brace comes on the third line, which is why the log
  // is searched for ":3:".
  rf_test::writeFile(assets() / "broken.json", "{\n\"a\": [1,\n}");
  rf_test::writeFile(assets() / "Audio" / "noise.wav", "RIFF but not really");
  ResourceCache& cache = ResourceCache::Instance();
  EXPECT_EQ(cache.Load("broken"), nullptr);
  EXPECT_TRUE(logged((assets() / "broken.json").string() + ":3:")) << logText();
  EXPECT_EQ(cache.Load("Audio/noise"), nullptr);
  EXPECT_TRUE(logged("noise")) << logText();
  // With the capture emptied, anything found later must come from the second round of requests.
  eng::log::clearCapture();
  EXPECT_EQ(cache.Load("broken"), nullptr);
  EXPECT_EQ(cache.Load("Audio/noise"), nullptr);
  EXPECT_TRUE(eng::log::captured().empty()) << logText();
  EXPECT_EQ(cache.loadsAttempted(), 2u);
}

}  // namespace

namespace {
TEST_F(ResourceCacheTest, PreloadingAFolderServesLaterRequestsWithoutLoading) {
  rf_test::writeWav(assets() / "Audio" / "hit glass.wav", 0.1);
  rf_test::writeWav(assets() / "Audio" / "Win.wav", 0.1);
  rf_test::writeFile(assets() / "Audio" / ".stamp", "");  // a build stamp: not a resource
  ResourceCache& cache = ResourceCache::Instance();
  // The result counts the two sounds and leaves out the dot file.
  EXPECT_EQ(cache.PreloadFolder("Audio/"), 2u);
  // The number is saved and not spelled out, since only its staying the same matters here.
  const std::size_t loads = cache.loadsAttempted();
  EXPECT_TRUE(cache.Load<eng::AudioClip>("Audio/hit glass"));
  EXPECT_TRUE(cache.Load<eng::AudioClip>("Audio/Win"));
  EXPECT_EQ(cache.loadsAttempted(), loads);
  EXPECT_FALSE(logged(".stamp"));
  // Every level asks again: the folder is not read a second time.
  rf_test::writeWav(assets() / "Audio" / "Late.wav", 0.1);
  // Still 2 and not 3: the repeated call gives the remembered count and does not notice Late.wav.
  EXPECT_EQ(cache.PreloadFolder("Audio/"), 2u);
  EXPECT_EQ(cache.loadsAttempted(), loads);
  EXPECT_EQ(cache.PreloadFolder("NoSuchFolder/"), 0u);
}
}  // namespace
