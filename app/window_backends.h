// The desktop window's back-ends (GLFW, GL ES 3, OpenAL) live in a module of their own beside the
// executable, libringfall_window.so, loaded only when a run opens a window: a headless run then
// maps none of their libraries (the X client, Mesa's dispatch, ALSA...), which cost it more than
// all of its own start-up did.
#pragma once
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/platform/window.h"

namespace app {

struct WindowBackends {
  const char* version;  // RINGFALL_VERSION of the build the module comes from
  // Opens the window and its renderer on `world`; nullptr with the reason in *error.
  std::unique_ptr<eng::Window> (*openWindow)(const eng::WindowDesc& desc, eng::World& world, std::string* error);
  // Opens the default sound device; nullptr with the reason in *message, else its description.
  // Must not log: it may run on a thread of its own.
  std::unique_ptr<eng::AudioBackend> (*openAudio)(std::string* message);
};

// The module's back-ends, loaded on the first call (from any thread; later calls wait for it
// and give the same answer); nullptr with the reason in *error when the module is missing,
// does not load, or comes from another build.
const WindowBackends* windowBackends(std::string* error);

}  // namespace app

// What the module exports, by this name.
extern "C" const app::WindowBackends* ringfall_window_backends();
