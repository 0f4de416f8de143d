// Scenarios for a child copy of this binary, run before any test: OpenAL Soft reads its driver
// settings once per process, so a test that needs other settings starts a process of its own.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>  // the standard streams must exist before the scenario logs
#include <string>
#include <thread>

#include "audio_test_util.h"
#include "engine/audio/audio.h"
#include "engine/audio/background/background_open_backend.h"
#include "engine/audio/openal/openal_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

// Plays one short 440 Hz one-shot on the default device, which the parent has pointed at
// OpenAL Soft's wave writer, and waits while the writer catches up with real time.
int playOnDefaultDevice(bool muted, bool twoVoices) {
  std::string why;
  auto backend = eng::OpenALBackend::open({}, &why);
  if (!backend) {
    std::printf("no device: %s\n", why.c_str());
    return 3;
  }
  eng::OpenALBackend& al = eng::installAudio(std::move(backend));
  {
    eng::World world;
    auto* source = world.createObject("Sound").addComponent<eng::AudioSource>();
    source->setMute(muted);
    source->playOneShot(rf_test::tone("beep", 440, 0.3));
    if (twoVoices) source->playOneShot(rf_test::tone("boop", 660, 0.3));
    std::printf("device=%s playing=%d voices=%d\n", al.deviceName().c_str(), source->isPlaying() ? 1 : 0,
                al.playingVoices());
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
  }
  eng::shutdownAudio();  // closes the device, which finishes the file
  return 0;
}

int runScenario(const std::string& name) {
  if (name == "no-device") {
    eng::log::setStderrLevel(eng::LogLevel::Error);
    eng::log::startCapture();
    auto backend = eng::createAudioBackend(false);
    std::printf("backend=%s lines=%zu\n", backend->name(), eng::log::captured().size());
    for (const std::string& line : eng::log::captured()) std::printf("line=%s\n", line.c_str());
    return 0;
  }
  if (name == "no-device-background") {
    eng::log::setStderrLevel(eng::LogLevel::Error);
    eng::log::startCapture();
    auto opening = eng::openAudioInBackground();
    const eng::VoiceHandle music = opening->play(rf_test::tone("music", 440, 0.5), {.loop = true});
    static_cast<eng::BackgroundOpenBackend&>(*opening).waitForDevice();
    opening->update(2.0f);
    std::printf("backend=%s playing=%d lines=%zu\n", opening->name(), opening->isPlaying(music) ? 1 : 0,
                eng::log::captured().size());
    for (const std::string& line : eng::log::captured()) std::printf("line=%s\n", line.c_str());
    return 0;
  }
  if (name == "wave-one") return playOnDefaultDevice(false, false);
  if (name == "wave-two") return playOnDefaultDevice(false, true);
  if (name == "wave-muted") return playOnDefaultDevice(true, true);
  std::printf("unknown scenario %s\n", name.c_str());
  return 2;
}

[[maybe_unused]] const bool g_isChild = [] {
  const char* scenario = std::getenv("RF_AUDIO_CHILD");
  if (!scenario) return false;
  const int code = runScenario(scenario);
  std::fflush(stdout);
  ::_exit(code);
}();

}  // namespace
