// The sound manager on the silent back-end: what it asks to play, on which source, the mute
// flag and its persistence, missing clips, and surviving scene loads.
#include "game/audio/sound_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/silent/silent_backend.h"
#include "game/data/prefs_util.h"
#include "game/fx/resource_cache.h"
#include "tests/game/data/data_fixture.h"

namespace {
using eng::PlayKind;
using rf::SoundManager;

// Drives SoundManager against a back-end that records play requests, then compares those records,
// the voices still playing and the manager's static source handles with what was asked. The
// manager comes into being on the first Instance() call and reads its mute flag from the store, so
// a test that needs a certain store or stored value sets it up before calling sound(). The clips
// are short WAV files written into the test's asset folder; names outside that list serve as
// missing clips.
class SoundManagerTest : public rf_test::GameDataTest {
 protected:
  void SetUp() override {
    // Must come first, because the clips below are written under the asset folder the base fixture
    // provides.
    GameDataTest::SetUp();
    // The audio system takes ownership; the raw pointer is kept only to read the records and is
    // valid until TearDown() removes the back-end.
    backend = &eng::installAudio(std::make_unique<eng::SilentBackend>());
    for (const char* name : {"music", "hit plat", "hit glass", "hit_coin", "Win"})
      rf_test::writeWav(assets() / "Audio" / (std::string(name) + ".wav"), 0.5);
  }
  void TearDown() override {
    GameDataTest::TearDown();
    // Done after the base teardown, so a back-end is still installed while that runs.
    eng::installAudioBackend(nullptr);
  }
  // Asks for the instance on each call, so it also works after the old manager was destroyed.
  SoundManager& sound() {
    SoundManager* m = SoundManager::Instance();
    EXPECT_TRUE(m);
    return *m;
  }
  eng::SilentBackend* backend = nullptr;
};

TEST_F(SoundManagerTest, FirstUseMakesThePersistentSoundObjectWithThreeSources) {
  SoundManager& m = sound();
  eng::GameObject& o = m.gameObject();
  EXPECT_EQ(o.name(), "Sound");
  EXPECT_TRUE(o.persistent());
  const auto& c = o.components();
  // The manager itself is component 0, followed by its three sources in the order they are checked
  // below.
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[1].get(), SoundManager::musicAudioSource.get());
  EXPECT_EQ(c[2].get(), SoundManager::btnAudioSource.get());
  EXPECT_EQ(c[3].get(), SoundManager::btnAudioSource2.get());
  EXPECT_TRUE(SoundManager::musicAudioSource->loop());
  EXPECT_FALSE(SoundManager::btnAudioSource->loop());
  EXPECT_FALSE(SoundManager::btnAudioSource2->loop());
  EXPECT_EQ(SoundManager::btnAudioSource->volume(), 1.0f);
  EXPECT_EQ(backend->recordedTotal(), 0u);  // nothing plays when made
  EXPECT_EQ(SoundManager::Instance(), &m);
  EXPECT_FALSE(m.MusicMute());
}

TEST_F(SoundManagerTest, PlayAudioCutsThePreviousEffect) {
  sound().PlayAudio("hit plat");
  sound().PlayAudio("hit glass");
  // Counts are of requests made, so the cut effect still has its record; playingVoices() tells
  // what is still sounding.
  EXPECT_EQ(backend->count("hit plat", PlayKind::Play), 1);
  EXPECT_EQ(backend->count("hit glass", PlayKind::Play), 1);
  EXPECT_EQ(SoundManager::btnAudioSource->clip()->name(), "hit glass");
  EXPECT_EQ(backend->playingVoices(), 1);  // the first was cut
}

TEST_F(SoundManagerTest, PlayAudio2Overlaps) {
  sound().PlayAudio2("hit_coin");
  sound().PlayAudio2("hit_coin");
  EXPECT_EQ(backend->count("hit_coin", PlayKind::OneShot), 2);
  // One-shots get a voice each, so the second does not cut the first even on the same source.
  EXPECT_EQ(backend->playingVoices(), 2);
  EXPECT_EQ(SoundManager::btnAudioSource2->clip()->name(), "hit_coin");
}

TEST_F(SoundManagerTest, PositionalEffectPlaysAtThePoint) {
  sound().PlayAudio("Win", glm::vec3(1, 2, 3));
  // Stops here if nothing was recorded, since the next lines dereference the record.
  ASSERT_TRUE(backend->last());
  EXPECT_EQ(backend->last()->kind, PlayKind::AtPoint);
  EXPECT_EQ(backend->last()->position, glm::vec3(1, 2, 3));
}

TEST_F(SoundManagerTest, MutedManagerPlaysNoEffectAndOnlySetsTheMusicClip) {
  sound().MusicMute(true);
  sound().PlayAudio("hit plat");
  sound().PlayAudio2("hit glass");
  sound().PlayAudio("Win", glm::vec3(0));
  sound().PlayBGM("music");
  EXPECT_EQ(backend->recordedTotal(), 0u);
  ASSERT_TRUE(SoundManager::musicAudioSource->clip());
  // The clip is stored even while muted, so that PlayBGM() without a name can start it later.
  EXPECT_EQ(SoundManager::musicAudioSource->clip()->name(), "music");
  EXPECT_FALSE(sound().isBGMPlaying());

  sound().MusicMute(false);
  sound().PlayBGM();
  EXPECT_TRUE(sound().isBGMPlaying());
  // Exactly one start is recorded for unmuting and PlayBGM() together.
  EXPECT_EQ(backend->count("music", PlayKind::Play), 1);
  EXPECT_TRUE(backend->last()->loop);
}

TEST_F(SoundManagerTest, MusicStartsStopsAndRestarts) {
  sound().PlayBGM("music");
  EXPECT_TRUE(sound().isBGMPlaying());
  sound().StopBGM();
  EXPECT_FALSE(sound().isBGMPlaying());
  // StopBGM() keeps the clip, so no name is needed to start again.
  sound().PlayBGM();
  EXPECT_TRUE(sound().isBGMPlaying());
  EXPECT_EQ(backend->count("music", PlayKind::Play), 2);

  // Muting stops it on the next PlayBGM().
  sound().MusicMute(true);
  sound().PlayBGM();
  EXPECT_FALSE(sound().isBGMPlaying());
}

TEST_F(SoundManagerTest, PlayBGMWithoutAClipDoesNothing) {
  sound().PlayBGM();
  EXPECT_FALSE(sound().isBGMPlaying());
  EXPECT_EQ(backend->recordedTotal(), 0u);
}

TEST_F(SoundManagerTest, MutingSilencesPlayingMusicAndIsStored) {
  sound().PlayBGM("music");
  sound().MusicMute(true);
  EXPECT_TRUE(SoundManager::musicAudioSource->mute());
  EXPECT_TRUE(sound().isBGMPlaying());  // a muted source keeps its place, at gain 0
  // The "?" fallback would show up if the key had never been written, which a fallback of "false"
  // would hide in the check below.
  EXPECT_EQ(eng::store().getString("Mute", "?"), "true");
  sound().MusicMute(false);
  EXPECT_EQ(eng::store().getString("Mute", "?"), "false");
}

TEST_F(SoundManagerTest, MuteFlagSurvivesARestart) {
  // Chosen before the manager is first used, so the flag is written to a store that outlasts
  // restartApp().
  useSqliteStore();
  sound().MusicMute(true);
  world().destroy(&sound().gameObject());
  // destroy() only marks the object; the flush removes it, so the next sound() builds a new
  // manager that has to read the flag back.
  world().flushDestroyed();

  restartApp();
  SoundManager& again = sound();
  EXPECT_TRUE(again.MusicMute());
  again.PlayAudio("hit plat");
  EXPECT_EQ(backend->recordedTotal(), 0u);
}

TEST_F(SoundManagerTest, OnlyTheTextTrueMutes) {
  // Written before the first sound(), as the flag is read when the manager is made. The comparison
  // is case-sensitive, so "True" counts as not muted.
  eng::store().setString("Mute", "True");
  EXPECT_FALSE(sound().MusicMute());
}

TEST_F(SoundManagerTest, MissingClipIsLoggedEachTimeButLookedUpOnce) {
  sound().PlayAudio("applause");
  EXPECT_TRUE(logged("路径存在错误")) << logText();
  // Taken after the first miss; an unchanged count later shows that the failed lookup is
  // remembered, even across PlayAudio() and PlayAudio2().
  const std::size_t loads = rf::ResourceCache::Instance().loadsAttempted();
  // Without clearing, the first message would satisfy the second check.
  eng::log::clearCapture();
  sound().PlayAudio2("applause");
  EXPECT_TRUE(logged("路径存在错误"));
  EXPECT_EQ(rf::ResourceCache::Instance().loadsAttempted(), loads);
  EXPECT_EQ(backend->recordedTotal(), 0u);
}

TEST_F(SoundManagerTest, MissingMusicKeepsTheOldClip) {
  sound().PlayBGM("music");
  sound().PlayBGM("no such tune");
  EXPECT_TRUE(logged("路径存在错误"));
  EXPECT_EQ(SoundManager::musicAudioSource->clip()->name(), "music");
  EXPECT_EQ(backend->count("music", PlayKind::Play), 2);  // and plays it again from its start
}

TEST_F(SoundManagerTest, StopBtnSourceStopsTheEffect) {
  sound().PlayAudio("hit plat");
  sound().StopBtnSource();
  EXPECT_EQ(backend->playingVoices(), 0);
}

TEST_F(SoundManagerTest, SurvivesSceneLoadsAndIsRemadeOnceDestroyed) {
  world().registerScene("Level", [](eng::World& w) { w.createObject("Tower"); });
  SoundManager* first = &sound();
  // Loading a scene drops ordinary objects; the manager stays because its object is persistent.
  ASSERT_TRUE(world().loadSceneNow("Level"));
  EXPECT_EQ(SoundManager::Instance(), first);
  EXPECT_TRUE(world().find("Sound"));

  world().destroy(&first->gameObject());
  world().flushDestroyed();
  SoundManager* second = SoundManager::Instance();
  ASSERT_TRUE(second);
  // The static handle must refer to the new object's source, not to the destroyed one.
  EXPECT_TRUE(SoundManager::btnAudioSource);
  second->PlayAudio("hit plat");
  EXPECT_EQ(backend->count("hit plat"), 1);
}

}  // namespace
