// The game's sounds made in the process: the same samples as the build's WAV files, clips in the
// resource cache at once and filled a step at a time from the second frame, the files left alone
// where they exist, and lengths without samples for a headless run.
#include "game/audio/synthesised_sounds.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/silent/silent_backend.h"
#include "game/audio/sound_manager.h"
#include "game/audio/synth/sounds.h"
#include "game/fx/resource_cache.h"
#include "tests/game/data/data_fixture.h"

namespace {
using rf::ResourceCache;
using rf::SynthesisedSounds;

const char* const kNames[] = {"hit plat", "hit glass", "hit_coin", "death", "Win", "music"};

// The build's own files, written by tools/synth from the same recipes.
std::shared_ptr<eng::AudioClip> builtFile(const std::string& name) {
  return eng::AudioClip::load(std::filesystem::path(RF_TEST_ASSETS) / "Audio" / (name + ".wav"));
}

std::shared_ptr<eng::AudioClip> cached(const std::string& name) {
  return ResourceCache::Instance().Load<eng::AudioClip>("Audio/" + name);
}

class SynthesisedSoundsTest : public rf_test::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    backend = &eng::installAudio(std::make_unique<eng::SilentBackend>());
  }
  void TearDown() override {
    GameDataTest::TearDown();
    eng::installAudioBackend(nullptr);
  }
  eng::SilentBackend* backend = nullptr;
};

TEST_F(SynthesisedSoundsTest, EveryPlanMakesItsLengthAndTheSamplesOfTheBuildsFile) {
  std::size_t steps = 0;
  for (const synth::SoundPlan& plan : synth::allPlans()) {
    SCOPED_TRACE(plan.name);
    const synth::Samples made = synth::make(plan);
    EXPECT_EQ(made.size(), plan.frames);
    auto file = builtFile(plan.name);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->sampleRate(), plan.rate);
    EXPECT_EQ(synth::toPcm16(made), file->samples()) << "the page hears what the window hears";
    steps += plan.steps.size();
  }
  EXPECT_GE(steps, 20u) << "the music is made in pieces, not at once";
}

TEST_F(SynthesisedSoundsTest, ClipsStandInForMissingFilesAndAreFilledFromTheSecondFrame) {
  rf_test::writeWav(assets() / "Audio" / "hit plat.wav", 0.5);  // this one ships as a file
  EXPECT_EQ(SynthesisedSounds::Install(world()), 5u);
  auto fileClip = cached("hit plat");
  ASSERT_TRUE(fileClip);
  EXPECT_NEAR(fileClip->duration(), 0.5, 1e-3) << "a file is left as it is";

  std::vector<std::shared_ptr<eng::AudioClip>> made;
  for (const char* name : kNames)
    if (std::string(name) != "hit plat") made.push_back(cached(name));
  for (const auto& clip : made) {
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->ready()) << clip->name();
    EXPECT_NEAR(clip->duration(), builtFile(clip->name())->duration(), 1e-9) << "its length is known at once";
  }
  EXPECT_FALSE(logged("路径存在错误"));

  // The music starts at once as far as the game can tell, and waits for its samples.
  rf::SoundManager::Instance()->PlayBGM("music");
  EXPECT_TRUE(rf::SoundManager::Instance()->isBGMPlaying());

  world().frame(1.0f / 60);
  for (const auto& clip : made) EXPECT_FALSE(clip->ready()) << "the first frame is drawn without waiting";
  int frames = 1;
  while (!SynthesisedSounds::Done() && frames < 2000) {
    world().frame(1.0f / 60);
    ++frames;
  }
  ASSERT_TRUE(SynthesisedSounds::Done());
  EXPECT_GT(frames, 2) << "spread over frames";
  for (const auto& clip : made) {
    ASSERT_TRUE(clip->ready()) << clip->name();
    EXPECT_EQ(clip->samples(), builtFile(clip->name())->samples()) << clip->name();
  }
  EXPECT_TRUE(logged("5 clips made in"));
}

TEST_F(SynthesisedSoundsTest, AZeroBudgetMakesOneStepACall) {
  SynthesisedSounds::Install(world(), {.replaceFiles = true});
  std::size_t steps = 0;
  for (const synth::SoundPlan& plan : synth::allPlans()) steps += plan.steps.size();
  std::size_t calls = 1;
  while (!SynthesisedSounds::Work(0)) ++calls;
  EXPECT_EQ(calls, steps);
  for (const char* name : kNames) EXPECT_TRUE(cached(name)->ready()) << name;
}

TEST_F(SynthesisedSoundsTest, HeadlessGetsEveryLengthAndNoSamples) {
  rf_test::writeWav(assets() / "Audio" / "music.wav", 0.5);
  EXPECT_EQ(SynthesisedSounds::Install(world(), {.replaceFiles = true, .makeSamples = false}), 6u);
  EXPECT_TRUE(SynthesisedSounds::Done());
  for (int i = 0; i < 30; ++i) world().frame(1.0f / 60);
  for (const char* name : kNames) {
    auto clip = cached(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_FALSE(clip->ready()) << name;
    EXPECT_NEAR(clip->duration(), builtFile(name)->duration(), 1e-9) << name;
  }
  // The silent back-end times the voices by those lengths.
  rf::SoundManager::Instance()->PlayAudio2("hit_coin");
  EXPECT_EQ(backend->count("hit_coin", eng::PlayKind::OneShot), 1);
  backend->advance(0.3);
  EXPECT_EQ(backend->playingVoices(), 0);
}

}  // namespace
