// The OpenAL back-end on OpenAL Soft: the default device through its null driver, the mix
// itself through a loopback device rendered on demand, and the wave writer in a child process.
#include "engine/audio/openal/openal_backend.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "audio_test_util.h"
#include "engine/audio/audio.h"
#include "engine/audio/wav.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

using eng::PlayDesc;
using eng::PlayKind;

// CTest sets this; a direct run of the binary gets the same (OpenAL reads it on first use).
[[maybe_unused]] const int g_nullDriver = setenv("ALSOFT_DRIVERS", "null", 0);

// The same rate as the default of tone(), so the loopback device mixes these clips at the rate
// they were made in.
constexpr int kRate = 22050;

PlayDesc oneShot(float gain = 1) {
  PlayDesc d;
  d.kind = PlayKind::OneShot;
  d.gain = gain;
  return d;
}

// Asks OpenAL itself for the state of the source behind the handle, so the tests do not rely on
// the back-end's own bookkeeping. The initial 0 is none of OpenAL's source states, so a failed
// query cannot pass for one.
ALint stateOf(eng::OpenALBackend& al, eng::VoiceHandle v) {
  ALint state = 0;
  alGetSourcei(al.sourceOf(v), AL_SOURCE_STATE, &state);
  return state;
}

// ---- the default device (null driver) ----

class OpenALDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    // Only four voices, so that a test can fill the pool with a handful of sounds.
    auto opened = eng::OpenALBackend::open({.voices = 4}, &why);
    ASSERT_TRUE(opened) << why;
    // The raw pointer is taken before ownership moves to the global slot. It is valid until
    // shutdownAudio or another installAudio.
    al = opened.get();
    eng::installAudio(std::move(opened));
  }
  void TearDown() override { eng::shutdownAudio(); }
  eng::OpenALBackend* al = nullptr;
  std::shared_ptr<eng::AudioClip> longTone = rf_test::tone("long", 440, 5.0);
};

TEST_F(OpenALDevice, FactoryPicksOpenALWhenADeviceOpens) {
  // Closes the fixture's device first, after which `al` must not be used in this test.
  eng::shutdownAudio();
  auto backend = eng::createAudioBackend(false);
  EXPECT_STREQ(backend->name(), "openal");
}

TEST_F(OpenALDevice, OneShotsTakeVoicesOfTheirOwn) {
  auto a = al->play(longTone, oneShot());
  auto b = al->play(longTone, oneShot());
  EXPECT_NE(al->sourceOf(a), al->sourceOf(b));
  EXPECT_EQ(stateOf(*al, a), AL_PLAYING);
  EXPECT_EQ(stateOf(*al, b), AL_PLAYING);
  EXPECT_EQ(al->playingVoices(), 2);
  EXPECT_EQ(al->buffersUploaded(), 1);  // one clip, uploaded once
}

TEST_F(OpenALDevice, SourcePlayStopsItsPreviousVoiceAndMuteSetsGainZero) {
  eng::World world;
  auto* source = world.createObject("Sound").addComponent<eng::AudioSource>();
  source->setClip(longTone);
  source->play();
  source->play();
  EXPECT_EQ(al->playingVoices(), 1);
  source->playOneShot(longTone);
  EXPECT_EQ(al->playingVoices(), 2);
  source->setMute(true);
  // Every AL source still playing is one of the two, and each is at gain 0.
  ALint playing = 0;
  // The source does not hand out its voices, so the test looks through the low OpenAL names
  // instead. A playing voice named 64 or above would be missed, and the count of two below would
  // then fail.
  for (ALuint src = 1; src < 64; ++src) {
    if (!alIsSource(src)) continue;
    ALint state = 0;
    alGetSourcei(src, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) continue;
    ++playing;
    // Starts at -1 so that a query that fails is not taken for a gain of 0.
    ALfloat gain = -1;
    alGetSourcef(src, AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.0f);
  }
  EXPECT_EQ(playing, 2);
}

TEST_F(OpenALDevice, AFinishedVoiceIsReclaimedAndAFullPoolCutsTheOldest) {
  auto shortTone = rf_test::tone("short", 880, 0.03);
  auto v = al->play(shortTone, oneShot());
  EXPECT_TRUE(al->isPlaying(v));
  // The null driver mixes in real time; wait (bounded) for the clip to run out.
  for (int i = 0; i < 200 && al->isPlaying(v); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(al->isPlaying(v));
  // The update gives finished voices back to the pool, leaving all four free for the next part.
  al->update(0);
  EXPECT_EQ(al->playingVoices(), 0);

  PlayDesc looping;
  looping.loop = true;
  auto music = al->play(longTone, looping);
  std::vector<eng::VoiceHandle> shots;
  // The music and the first three shots fill the four voices. The fourth shot then has to cut one:
  // shots[0] goes, although the music is older, because the looping voice is spared.
  for (int i = 0; i < 4; ++i) shots.push_back(al->play(longTone, oneShot()));
  EXPECT_TRUE(al->isPlaying(music));
  EXPECT_FALSE(al->isPlaying(shots[0]));
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(al->isPlaying(shots[i]));
}

TEST_F(OpenALDevice, PauseHoldsVoicesAndStartsNewOnesOnResume) {
  auto v = al->play(longTone, oneShot());
  al->setPaused(true);
  auto late = al->play(longTone, oneShot());
  EXPECT_EQ(stateOf(*al, v), AL_PAUSED);
  // A sound started during the pause gets a valid handle and counts as playing, but its OpenAL
  // source must not run before the resume.
  EXPECT_NE(stateOf(*al, late), AL_PLAYING);
  EXPECT_TRUE(al->isPlaying(v));
  EXPECT_TRUE(al->isPlaying(late));
  al->update(0);  // held voices are not reclaimed
  EXPECT_TRUE(al->isPlaying(late));
  al->setPaused(false);
  EXPECT_EQ(stateOf(*al, v), AL_PLAYING);
  EXPECT_EQ(stateOf(*al, late), AL_PLAYING);
}

TEST_F(OpenALDevice, BuffersGoWhenTheirClipIsReleased) {
  auto clip = rf_test::tone("brief", 440, 0.02);
  auto v = al->play(clip, oneShot());
  al->stop(v);
  // Stopping the voice does not drop the buffer; it stays for as long as the clip lives.
  EXPECT_EQ(al->buffersUploaded(), 1);
  clip.reset();
  // The buffer is freed in the update after the clip's last owner lets go, so the back-end must
  // not keep the clip alive itself.
  al->update(0);
  EXPECT_EQ(al->buffersUploaded(), 0);
}

// ---- what is heard: a loopback device mixed on demand ----

class OpenALMix : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::clearCapture();
    std::string why;
    // A loopback device has no clock of its own: output advances only by the frames that render()
    // asks for, so the results do not depend on real time.
    auto opened = eng::OpenALBackend::open({.voices = 8, .loopback = true, .loopbackRate = kRate}, &why);
    ASSERT_TRUE(opened) << why;
    al = &eng::installAudio(std::move(opened));
    // No AudioSystem is added to this world, so the tests call al->update themselves where the
    // back-end's per-frame work matters.
    source = world.createObject("Sound").addComponent<eng::AudioSource>();
  }
  void TearDown() override { eng::shutdownAudio(); }
  // OpenAL Soft ramps every change of gain or voice over its next mixing step; let that pass.
  void settle() { render(0.15); }
  // The next `seconds` of output, stereo interleaved.
  std::vector<std::int16_t> render(double seconds) {
    // Two samples per frame: 0.2 s is 4410 frames and 8820 samples. The device is asked for
    // frames, hence the halved size in the call below.
    std::vector<std::int16_t> out(static_cast<std::size_t>(seconds * kRate) * 2);
    EXPECT_TRUE(al->render(out.data(), static_cast<int>(out.size() / 2)));
    return out;
  }
  double level(const std::vector<std::int16_t>& out, double hz, int channel = 0) {
    return rf_test::toneLevel(out, 2, channel, kRate, hz);
  }
  eng::OpenALBackend* al = nullptr;
  eng::World world;
  eng::AudioSource* source = nullptr;
  std::shared_ptr<eng::AudioClip> low = rf_test::tone("low", 440, 1.0);
  std::shared_ptr<eng::AudioClip> high = rf_test::tone("high", 660, 1.0);
};

TEST_F(OpenALMix, TwoOneShotsAreHeardTogether) {
  source->playOneShot(low);
  source->playOneShot(high);
  const auto out = render(0.2);
  EXPECT_GT(level(out, 440), 0.1);
  EXPECT_GT(level(out, 660), 0.1);
}

TEST_F(OpenALMix, PlayCutsThePreviousSoundOfTheSource) {
  source->setClip(low);
  source->play();
  settle();
  source->setClip(high);
  source->play();
  // Lets the cut sound's ramp pass, or its tail would be measured as 440 Hz still playing.
  settle();
  const auto out = render(0.2);
  EXPECT_GT(level(out, 660), 0.1);
  EXPECT_LT(level(out, 440), 0.005);
}

TEST_F(OpenALMix, MuteIsSilentAndVolumeScales) {
  source->setClip(low);
  // The test mixes 1.5 s in all from a clip of 1 s, so without the loop the last measurement would
  // find silence.
  source->setLoop(true);
  source->play();
  settle();
  const double full = level(render(0.2), 440);
  source->setVolume(0.5f);
  settle();
  const double half = level(render(0.2), 440);
  // The ratio cancels whatever constant gain the mix applies, so only the volume change is
  // measured.
  EXPECT_NEAR(half / full, 0.5, 0.05);
  source->setMute(true);
  // A sound started while muted must be as silent as the one already playing.
  source->playOneShot(high);
  settle();
  EXPECT_LE(rf_test::peakOf(render(0.3)), 2);  // nothing but dither, if any
  source->setMute(false);
  settle();
  // Compared with the half level, not the full one: unmuting has to restore the volume that was
  // set.
  EXPECT_NEAR(level(render(0.2), 440) / half, 1.0, 0.1);
}

TEST_F(OpenALMix, PausedOutputIsSilentUntilResumed) {
  source->playOneShot(low);
  settle();
  world.holdPause(eng::PauseHolder::Focus, true);
  settle();
  EXPECT_LE(rf_test::peakOf(render(0.2)), 2);
  world.holdPause(eng::PauseHolder::Focus, false);
  EXPECT_GT(level(render(0.2), 440), 0.1);
}

TEST_F(OpenALMix, AVoiceOfAClipWithoutSamplesWaitsForThemThenPlaysFromTheStart) {
  // The clip has its name, rate, channel count and length from the start, but no samples until
  // fill() supplies them.
  auto late = eng::AudioClip::deferred("late", kRate, 1, low->frames());
  ASSERT_TRUE(late);
  source->setClip(late);
  source->setLoop(true);
  source->play();
  al->update(0.1f);
  settle();
  EXPECT_LE(rf_test::peakOf(render(0.2)), 2);
  EXPECT_TRUE(source->isPlaying()) << "a waiting voice is playing as far as the game can tell";
  // Nothing can be uploaded before the samples exist, so the voice waits without a buffer.
  EXPECT_EQ(al->buffersUploaded(), 0);

  // Samples arriving during a pause wait for its end.
  world.holdPause(eng::PauseHolder::Focus, true);
  ASSERT_TRUE(late->fill(low->samples()));
  // This update sees the samples while the pause is on, and must not start the voice because of
  // them.
  al->update(0.1f);
  settle();
  EXPECT_LE(rf_test::peakOf(render(0.2)), 2);
  world.holdPause(eng::PauseHolder::Focus, false);
  EXPECT_GT(level(render(0.2), 440), 0.1);
  EXPECT_EQ(al->buffersUploaded(), 1);
}

TEST_F(OpenALMix, AOneShotOfAClipWithoutSamplesIsHeardOnceTheyCome) {
  auto late = eng::AudioClip::deferred("late", kRate, 1, high->frames());
  source->playOneShot(late);
  al->update(0.1f);
  EXPECT_LE(rf_test::peakOf(render(0.2)), 2);
  late->fill(high->samples());
  // The update after the fill is what starts the waiting voice; the fill alone only supplies the
  // samples.
  al->update(0.1f);
  EXPECT_GT(level(render(0.2), 660), 0.1);
}

TEST_F(OpenALMix, AStereoClipPlaysAndAPointToTheRightIsLouderOnTheRight) {
  source->playOneShot(rf_test::tone("wide", 550, 0.5, kRate, 2));
  EXPECT_GT(level(render(0.2), 550), 0.1);
  // The stereo tone has to be gone before the two sides are compared.
  source->stop();
  settle();

  eng::playClipAtPoint(low, {3, 0, 0});
  const auto right = render(0.2);
  // Channel 1 is the right one. The point lies 3 units along positive x, and the tone must be more
  // than twice as strong there as on the left.
  EXPECT_GT(level(right, 440, 1), 2 * level(right, 440, 0));
}

TEST_F(OpenALMix, FartherPointsAreQuieter) {
  const eng::VoiceHandle nearby = eng::playClipAtPoint(low, {0, 0, 1});
  settle();
  const double nearLevel = level(render(0.2), 440);
  // Otherwise the near sound, at the same 440 Hz, would be measured along with the far one.
  al->stop(nearby);
  // Straight along the same axis as the first point, so distance is the only thing that differs.
  eng::playClipAtPoint(low, {0, 0, 8});
  settle();
  const double farLevel = level(render(0.2), 440);
  EXPECT_LT(farLevel, 0.5 * nearLevel);
  EXPECT_GT(farLevel, 0.0);
}

// ---- other driver set-ups, each in a process of its own ----

std::vector<std::int16_t> runWave(const std::string& scenario) {
  // Must outlive both the child and the reading below, as the folder is deleted when this goes out
  // of scope.
  rf_test::TempDir dir;
  const auto conf = dir / "alsoft.conf";
  const auto out = dir / "out.wav";
  {
    // The inner block closes the stream, so the settings are fully on disk before the child
    // starts.
    std::ofstream f(conf);
    // Dither is off so that silence is written as exact zeros, which the muted case checks for.
    f << "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 22050\ndither = false\n"
      << "[wave]\nfile = " << out.string() << "\n";
  }
  const auto r = rf_test::runChild(scenario, {{"ALSOFT_DRIVERS", "wave"}, {"ALSOFT_CONF", conf.string()}});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // Read only after the child has ended, because closing its device is what completes the file.
  std::ifstream in(out, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  eng::wav::Pcm16 pcm;
  const std::string why = eng::wav::decode(bytes.data(), bytes.size(), pcm);
  EXPECT_EQ(why, "") << "wave output of " << scenario << " (" << bytes.size() << " bytes); child said: " << r.output;
  EXPECT_EQ(pcm.channels, 2);
  // The samples are interleaved stereo, so a quarter second is 2 * 22050 / 4 = 11025 of them.
  EXPECT_GT(pcm.samples.size(), 2u * 22050 / 4) << "less than a quarter second written";
  return pcm.samples;
}

TEST(OpenALWaveDriver, AOneShotIsWrittenAndMutedOnesAreNot) {
  const auto one = runWave("wave-one");
  EXPECT_GT(rf_test::peakOf(one), 3000);
  // The strength is averaged over the whole file, including the silence after the 0.3 s beep, so
  // the bar is lower than in the loopback tests.
  EXPECT_GT(rf_test::toneLevel(one, 2, 0, 22050, 440), 0.03);

  const auto two = runWave("wave-two");
  EXPECT_GT(rf_test::toneLevel(two, 2, 0, 22050, 440), 0.03);
  EXPECT_GT(rf_test::toneLevel(two, 2, 0, 22050, 660), 0.03);

  const auto muted = runWave("wave-muted");
  // Exactly zero, where the loopback tests allow 2 for dither.
  EXPECT_EQ(rf_test::peakOf(muted), 0);
}

TEST(OpenALNoDevice, FallsBackToSilenceWithOneLogLine) {
  // Runs in a child because OpenAL Soft has already read the driver setting in this process.
  const auto r = rf_test::runChild("no-device", {{"ALSOFT_DRIVERS", "no-such-driver"}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The newline is part of the match, so that a count such as 10 does not pass for 1.
  EXPECT_NE(r.output.find("backend=silent lines=1\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("no default audio device"), std::string::npos) << r.output;
}

}  // namespace
