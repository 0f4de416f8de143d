// The entry of libringfall_window.so: the GLFW window and the OpenAL device behind the table the
// executable asks for.
#include "app/window_backends.h"
#include "engine/audio/openal/openal_backend.h"
#include "engine/platform/glfw/glfw_platform.h"

namespace {

std::unique_ptr<eng::Window> OpenWindow(const eng::WindowDesc& desc, eng::World& world, std::string* error) {
  return eng::GlfwPlatform::create(desc, world, error);
}

std::unique_ptr<eng::AudioBackend> OpenAudio(std::string* message) {
  auto openal = eng::OpenALBackend::open({}, message);
  if (openal) *message = openal->summary();
  return openal;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const app::WindowBackends* ringfall_window_backends() {
  static const app::WindowBackends backends{RINGFALL_VERSION, &OpenWindow, &OpenAudio};
  return &backends;
}
