// Choosing the sound device: OpenAL where it opens, silence otherwise. Apart from the rest of the
// audio so that a program that only ever installs a back-end it is given links no OpenAL.
#include "engine/audio/audio.h"
#include "engine/audio/background/background_open_backend.h"
#include "engine/audio/openal/openal_backend.h"
#include "engine/audio/silent/silent_backend.h"
#include "engine/core/log.h"

namespace eng {

std::unique_ptr<AudioBackend> createAudioBackend(bool headless) {
  if (headless) return std::make_unique<SilentBackend>();
  std::string why;
  if (auto openal = OpenALBackend::open({}, &why)) {
    log::info("audio: " + openal->summary());
    return openal;
  }
  log::warn("audio: " + why + "; sound is off for this run");
  return std::make_unique<SilentBackend>();
}

std::unique_ptr<AudioBackend> openAudioInBackground() {
  return std::make_unique<BackgroundOpenBackend>([](std::string* message) -> std::unique_ptr<AudioBackend> {
    auto openal = OpenALBackend::open({}, message);
    if (openal) *message = openal->summary();
    return openal;
  });
}

}  // namespace eng
