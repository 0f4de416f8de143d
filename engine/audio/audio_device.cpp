// The process-wide audio back-end: installing it, positional one-shots, and the
// system that keeps it in step with the frame and the application pause.
#include <algorithm>
#include <atomic>

#include "engine/audio/audio.h"
#include "engine/audio/silent/silent_backend.h"
#include "engine/core/log.h"

namespace eng {
namespace {
std::atomic<std::uint32_t> g_nextBackendId{1};

std::unique_ptr<AudioBackend>& slot() {
  static std::unique_ptr<AudioBackend> installed;
  return installed;
}
}  // namespace

AudioBackend::AudioBackend() : id_(g_nextBackendId.fetch_add(1)) {}

AudioBackend& audio() {
  auto& s = slot();
  if (!s) s = std::make_unique<SilentBackend>();
  return *s;
}

AudioBackend& installAudioBackend(std::unique_ptr<AudioBackend> backend) {
  auto& s = slot();
  s.reset();  // the old device closes before a new one may open
  s = backend ? std::move(backend) : std::make_unique<SilentBackend>();
  return *s;
}

void shutdownAudio() { slot().reset(); }

VoiceHandle playClipAtPoint(const std::shared_ptr<AudioClip>& clip, const glm::vec3& position, float volume) {
  if (!clip) {
    log::warn("audio: playClipAtPoint without a clip; nothing played");
    return {};
  }
  PlayDesc desc;
  desc.kind = PlayKind::AtPoint;
  desc.gain = std::max(0.0f, volume);
  desc.position = position;
  return audio().play(clip, desc);
}

void AudioSystem::beginFrame(World& world) {
  // Catches pauses set while no audio source was there to hear them.
  if (audio().paused() != world.time().applicationPaused) audio().setPaused(world.time().applicationPaused);
}

void AudioSystem::lateUpdate(World&, float, float unscaledDt) { audio().update(unscaledDt); }

}  // namespace eng
