// Audio sources over the silent back-end inside a real world: cutting, overlapping, mute,
// volume, stop, the object's lifetime, the application pause and the frame's clock.
#include <gtest/gtest.h>

#include "audio_test_util.h"
#include "engine/audio/audio.h"
#include "engine/audio/silent/silent_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

using eng::PlayKind;

// Each test gets its own fixture, so a new silent back-end and a new world every time. Time is
// simulated: the silent voices move on only when world.frame runs, so the tests neither wait nor
// depend on the machine's speed. Sounds are started through the source, then checked through the
// back-end's own counts and gains.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing before capturing keeps an earlier test's lines out, which matters where the exact
    // number of log lines is checked.
    eng::log::clearCapture();
    eng::log::startCapture();
    world.addSystem(std::make_unique<eng::AudioSystem>());
    object = &world.createObject("Sound");
    source = object->addComponent<eng::AudioSource>();
  }
  void TearDown() override {
    eng::log::stopCapture();
    eng::log::clearCapture();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(1.0f / 60);
  }

  // The global audio slot owns the back-end; this is only a reference to it. Members are built in
  // declaration order, so the back-end is in place before the world is.
  eng::SilentBackend& silent = eng::installAudio(std::make_unique<eng::SilentBackend>());
  eng::World world;
  eng::GameObject* object = nullptr;
  eng::AudioSource* source = nullptr;
  // At 60 frames a second the lengths come to about 7.2 frames here, 21 for the glass and 120 for
  // the music, and the frame counts in the tests are chosen around them.
  std::shared_ptr<eng::AudioClip> plat = rf_test::tone("hit plat", 300, 0.12);
  std::shared_ptr<eng::AudioClip> glass = rf_test::tone("hit glass", 2000, 0.35);
  std::shared_ptr<eng::AudioClip> music = rf_test::tone("music", 220, 2.0);
};

TEST_F(AudioSourceTest, PlayCutsWhatTheLastPlayStarted) {
  source->setClip(plat);
  source->play();
  source->setClip(glass);
  source->play();
  EXPECT_EQ(silent.playingVoices(), 1);
  // These counts are of sounds started, not sounding, so the cut clip is still counted.
  EXPECT_EQ(silent.count("hit plat", PlayKind::Play), 1);
  EXPECT_EQ(silent.count("hit glass", PlayKind::Play), 1);
  frames(12);  // 0.2 s: past the end of "hit plat", not of "hit glass"
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndThePlayedClip) {
  source->setClip(music);
  source->play();
  source->playOneShot(glass);
  source->playOneShot(glass);
  EXPECT_EQ(silent.playingVoices(), 3);
  EXPECT_EQ(silent.count("hit glass", PlayKind::OneShot), 2);
  source->play();  // restarting the clip leaves the one-shots alone
  EXPECT_EQ(silent.playingVoices(), 3);
}

TEST_F(AudioSourceTest, PastItsLimitTheOldestOneShotIsCut) {
  // No frame runs here and the music lasts 2 s, so no voice can end by itself: the three extra
  // shots must each push one out.
  for (int i = 0; i < eng::AudioSource::kMaxOneShots + 3; ++i) source->playOneShot(music);
  EXPECT_EQ(silent.playingVoices(), eng::AudioSource::kMaxOneShots);
  source->stop();
  EXPECT_EQ(silent.playingVoices(), 0);  // every one it still had is reachable by stop
}

TEST_F(AudioSourceTest, IsPlayingFollowsTheClipsAsFramesPass) {
  source->playOneShot(plat);
  EXPECT_TRUE(source->isPlaying());
  frames(6);  // 0.1 s
  EXPECT_TRUE(source->isPlaying());
  frames(2);  // 0.133 s
  EXPECT_FALSE(source->isPlaying());

  source->setClip(plat);
  source->setLoop(true);
  source->play();
  // One second is more than eight lengths of the clip, so only the loop keeps it going.
  frames(60);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(silent.last()->loop);
}

TEST_F(AudioSourceTest, MuteSilencesWhatPlaysAndWhatStartsAndVolumeScales) {
  source->setClip(music);
  source->setLoop(true);
  source->play();
  source->setVolume(0.5f);
  // last() tells how the latest sound was started. The volume change after the start shows up in
  // voices(), not here.
  EXPECT_FLOAT_EQ(silent.last()->gain, 1.0f);
  source->setMute(true);
  source->playOneShot(glass, 0.5f);
  EXPECT_FLOAT_EQ(silent.last()->gain, 0.0f);
  for (const eng::SilentVoice& v : silent.voices()) EXPECT_FLOAT_EQ(v.gain, 0.0f) << v.clip;
  EXPECT_TRUE(source->isPlaying());  // muted sounds go on, unheard
  source->setMute(false);
  // Now both voices are heard again at their own gains: the clip at 0.5, the one-shot at 0.25.
  const auto voices = silent.voices();
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_EQ(voices[0].clip, "music");
  EXPECT_FLOAT_EQ(voices[0].gain, 0.5f);
  EXPECT_EQ(voices[1].kind, PlayKind::OneShot);
  // The shot's own 0.5 times the source's 0.5. It was started muted, so its scale has to be kept
  // apart from the gain of 0 it began with.
  EXPECT_FLOAT_EQ(voices[1].gain, 0.25f);
  source->setVolume(3);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
}

TEST_F(AudioSourceTest, StopEndsTheClipAndEveryOneShot) {
  source->setClip(music);
  source->play();
  source->playOneShot(music);
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(silent.playingVoices(), 0);
}

TEST_F(AudioSourceTest, AMissingClipLogsAndPlaysNothing) {
  source->play();
  source->playOneShot(nullptr);
  EXPECT_FALSE(eng::playClipAtPoint(nullptr, glm::vec3(0)));
  EXPECT_EQ(silent.recordedTotal(), 0u);
  // One line for each of the three refused calls.
  EXPECT_EQ(eng::log::captured().size(), 3u);
  EXPECT_TRUE(eng::log::capturedContains("\"Sound\" without a clip"));
}

TEST_F(AudioSourceTest, DestroyingOrDisablingTheObjectStopsItsSounds) {
  source->setClip(music);
  source->play();
  source->playOneShot(music);
  object->setActive(false);
  EXPECT_EQ(silent.playingVoices(), 0);
  source->play();  // inactive: refused
  EXPECT_EQ(silent.playingVoices(), 0);
  EXPECT_TRUE(eng::log::capturedContains("disabled audio source"));

  object->setActive(true);
  source->play();
  source->playOneShot(music);
  // A third voice here would mean that the one-shot stopped by the deactivation had come back.
  EXPECT_EQ(silent.playingVoices(), 2);
  world.destroy(object);
  frames(1);
  EXPECT_EQ(silent.playingVoices(), 0);
}

TEST_F(AudioSourceTest, TheApplicationPauseHoldsEverySound) {
  source->playOneShot(plat);
  const eng::VoiceHandle atPoint = eng::playClipAtPoint(plat, {0, 1, 2}, 0.7f);
  EXPECT_EQ(silent.last()->kind, PlayKind::AtPoint);
  EXPECT_FLOAT_EQ(silent.last()->gain, 0.7f);
  world.holdPause(eng::PauseHolder::Focus, true);
  EXPECT_TRUE(silent.paused());
  // Two seconds pass for a clip of 0.12 s, so both sounds would be long over if the pause did not
  // hold their clocks.
  frames(120);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(silent.isPlaying(atPoint));
  world.holdPause(eng::PauseHolder::Focus, false);
  frames(8);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(silent.isPlaying(atPoint));
}

TEST_F(AudioSourceTest, AReplacedBackendLeavesNoStaleVoiceBehind) {
  source->setClip(music);
  source->play();
  auto& fresh = eng::installAudio(std::make_unique<eng::SilentBackend>());
  EXPECT_FALSE(source->isPlaying());
  fresh.play(music, {});  // takes the same slot and serial the old handle had
  source->stop();
  // The handle also names its back-end, so a stop through the old one must not reach the voice
  // that now has the same slot and serial.
  EXPECT_EQ(fresh.playingVoices(), 1);
}

TEST(AudioFactory, HeadlessIsSilentAndTheSlotIsNeverEmpty) {
  auto backend = eng::createAudioBackend(true);
  EXPECT_STREQ(backend->name(), "silent");
  eng::shutdownAudio();
  EXPECT_STREQ(eng::audio().name(), "silent");
  // A null clip yields a handle that tests false.
  EXPECT_FALSE(eng::audio().play(nullptr, {}));
}

}  // namespace
