// A device that opens on a thread of its own: sounds asked for before it is there are heard on
// it once it is (what is still sounding, with the gain, loop and pause given meanwhile), and a
// device that never opens leaves the silent voices playing, with one log line.
#include "engine/audio/background/background_open_backend.h"

#include <gtest/gtest.h>

#include <future>

#include "audio_test_util.h"
#include "engine/audio/openal/openal_backend.h"
#include "engine/core/log.h"

namespace {

constexpr int kRate = 22050;

eng::PlayDesc desc(bool loop, float gain = 1) {
  eng::PlayDesc d;
  d.kind = eng::PlayKind::OneShot;
  d.loop = loop;
  d.gain = gain;
  return d;
}

// The opening waits until the test lets it go, then opens a loopback device mixed on demand.
class LateDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::clearCapture();
    eng::log::startCapture();
    backend = std::make_unique<eng::BackgroundOpenBackend>([gate = go.get_future().share()](std::string* message) {
      gate.wait();
      auto al = eng::OpenALBackend::open({.voices = 8, .loopback = true, .loopbackRate = kRate}, message);
      if (al) *message = al->summary();
      return std::unique_ptr<eng::AudioBackend>(std::move(al));
    });
  }
  void TearDown() override {
    eng::log::stopCapture();
    eng::log::clearCapture();
  }
  // Lets the device open and waits for it.
  eng::OpenALBackend& arrive() {
    go.set_value();
    backend->waitForDevice();
    EXPECT_TRUE(backend->device());
    return *static_cast<eng::OpenALBackend*>(backend->device());
  }
  // The device's next `seconds` of output, stereo; OpenAL Soft ramps each change over its
  // first mixing step, so that part is mixed and dropped first.
  std::vector<std::int16_t> heard(eng::OpenALBackend& al, double seconds) {
    std::vector<std::int16_t> ramp(static_cast<std::size_t>(0.15 * kRate) * 2);
    al.render(ramp.data(), static_cast<int>(ramp.size() / 2));
    std::vector<std::int16_t> out(static_cast<std::size_t>(seconds * kRate) * 2);
    EXPECT_TRUE(al.render(out.data(), static_cast<int>(out.size() / 2)));
    return out;
  }
  double level(const std::vector<std::int16_t>& out, double hz) { return rf_test::toneLevel(out, 2, 0, kRate, hz); }

  std::promise<void> go;
  std::unique_ptr<eng::BackgroundOpenBackend> backend;
  std::shared_ptr<eng::AudioClip> music = rf_test::tone("music", 440, 1.0);
  std::shared_ptr<eng::AudioClip> blip = rf_test::tone("blip", 660, 0.1);
  std::shared_ptr<eng::AudioClip> other = rf_test::tone("other", 880, 1.0);
};

TEST_F(LateDevice, WhatStillSoundsWhenTheDeviceComesIsHeardOnIt) {
  const eng::VoiceHandle m = backend->play(music, desc(true));
  const eng::VoiceHandle b = backend->play(blip, desc(false));
  const eng::VoiceHandle o = backend->play(other, desc(false));
  ASSERT_TRUE(m && b && o);
  EXPECT_STREQ(backend->name(), "silent");
  EXPECT_TRUE(backend->isPlaying(b));
  backend->update(0.5f);  // the short one ends meanwhile, the others play on
  backend->setGain(m, 0.5f);
  backend->stop(o);
  EXPECT_FALSE(backend->isPlaying(b));
  EXPECT_TRUE(backend->isPlaying(m));
  EXPECT_FALSE(backend->settled()) << "the device waits for the test";

  eng::OpenALBackend& al = arrive();
  EXPECT_STREQ(backend->name(), "openal");
  EXPECT_TRUE(eng::log::capturedContains("audio: OpenAL device"));
  EXPECT_EQ(backend->playingVoices(), 1) << "only the music was still sounding";
  EXPECT_TRUE(backend->isPlaying(m)) << "the handle given before the device still names the voice";
  EXPECT_FALSE(backend->isPlaying(b));
  EXPECT_FLOAT_EQ(backend->gain(m), 0.5f);
  const auto out = heard(al, 0.3);
  EXPECT_LT(level(out, 660), 0.005);
  EXPECT_LT(level(out, 880), 0.005) << "stopped before the device came";

  // The early handle steers the voice on the device from now on, and new sounds go there.
  backend->setGain(m, 1);
  EXPECT_NEAR(level(out, 440) / level(heard(al, 0.3), 440), 0.5, 0.05) << "the gain set before the device";
  backend->stop(m);
  EXPECT_FALSE(backend->isPlaying(m));
  const eng::VoiceHandle late = backend->play(other, desc(false));
  EXPECT_EQ(late.backend, al.id());
  const auto after = heard(al, 0.2);
  EXPECT_LT(level(after, 440), 0.005);
  EXPECT_GT(level(after, 880), 0.1);
}

TEST_F(LateDevice, APauseBeforeTheDeviceHoldsItsVoicesUntilTheResume) {
  const eng::VoiceHandle m = backend->play(music, desc(true));
  backend->setPaused(true);
  eng::OpenALBackend& al = arrive();
  EXPECT_TRUE(backend->paused());
  EXPECT_TRUE(backend->isPlaying(m)) << "held, not lost";
  EXPECT_LE(rf_test::peakOf(heard(al, 0.2)), 2);
  backend->setPaused(false);
  EXPECT_GT(level(heard(al, 0.2), 440), 0.1);
}

TEST_F(LateDevice, TheDeviceIsTakenAtTheFirstFrameAfterItOpened) {
  const eng::VoiceHandle m = backend->play(music, desc(true));
  go.set_value();
  for (int frame = 0; frame < 500 && !backend->settled(); ++frame) {
    backend->update(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(backend->settled());
  ASSERT_TRUE(backend->device());
  EXPECT_TRUE(backend->isPlaying(m));
  EXPECT_GT(level(heard(*static_cast<eng::OpenALBackend*>(backend->device()), 0.2), 440), 0.1);
}

// Where there are no threads the device opens on the caller's thread, in the frame after the
// first, so the first frame is shown without waiting for it.
TEST(SecondFrameDevice, OpensInTheSecondUpdateAndTakesWhatStillSounds) {
  int openings = 0;
  eng::BackgroundOpenBackend backend(
      [&openings](std::string* message) {
        ++openings;
        auto al = eng::OpenALBackend::open({.voices = 8, .loopback = true, .loopbackRate = kRate}, message);
        if (al) *message = al->summary();
        return std::unique_ptr<eng::AudioBackend>(std::move(al));
      },
      eng::BackgroundOpenBackend::OpenOn::SecondFrame);
  const eng::VoiceHandle m = backend.play(rf_test::tone("music", 440, 1.0), desc(true));
  EXPECT_EQ(openings, 0) << "not while start-up runs";
  backend.update(1.0f / 60);
  EXPECT_EQ(openings, 0) << "not in the first frame";
  EXPECT_STREQ(backend.name(), "silent");
  backend.update(1.0f / 60);
  EXPECT_EQ(openings, 1);
  EXPECT_TRUE(backend.settled());
  EXPECT_STREQ(backend.name(), "openal");
  EXPECT_TRUE(backend.isPlaying(m));
  backend.update(1.0f / 60);
  EXPECT_EQ(openings, 1) << "opened once";
}

TEST(NoLateDevice, TheSilentVoicesPlayOnWithOneLogLine) {
  const auto r = rf_test::runChild("no-device-background", {{"ALSOFT_DRIVERS", "no-such-driver"}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("backend=silent playing=1 lines=1\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("no default audio device opens; sound is off for this run"), std::string::npos) << r.output;
}

}  // namespace
