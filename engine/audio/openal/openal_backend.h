// The OpenAL back-end (OpenAL Soft on the desktop, Emscripten's OpenAL on the web): a pool of
// sources made once, clips uploaded once to buffers, the listener at the origin.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio.h"

namespace eng {

struct OpenALDesc {
  int voices = 32;           // sources made at start; no more are ever made
  bool loopback = false;     // mix on demand through render() instead of to a device (desktop only)
  int loopbackRate = 44100;  // Hz, loopback only
};

class OpenALBackend final : public AudioBackend {
 public:
  // nullptr, with the reason in *whyNot, when no device or context can be opened.
  static std::unique_ptr<OpenALBackend> open(const OpenALDesc& desc = {}, std::string* whyNot = nullptr);
  ~OpenALBackend() override;

  const char* name() const override { return "openal"; }
  VoiceHandle play(const std::shared_ptr<AudioClip>& clip, const PlayDesc& desc) override;
  void stop(VoiceHandle voice) override;
  bool isPlaying(VoiceHandle voice) const override;
  void setGain(VoiceHandle voice, float gain) override;
  float gain(VoiceHandle voice) const override;
  void setLoop(VoiceHandle voice, bool loop) override;
  void setPaused(bool paused) override;
  bool paused() const override { return paused_; }
  void update(float realDt) override;
  int playingVoices() const override;
  int voiceCapacity() const override { return static_cast<int>(voices_.size()); }

  const std::string& deviceName() const { return deviceName_; }
  // "OpenAL device "<name>", <rate> Hz, <n> voices", for the log.
  std::string summary() const;
  int buffersUploaded() const { return static_cast<int>(buffers_.size()); }
  // Loopback only: mixes the next `frames` stereo frames into `out` (2 * frames samples).
  bool render(std::int16_t* out, int frames);
  // The AL source name behind a live voice, 0 when it is gone (tests look at its state).
  unsigned sourceOf(VoiceHandle voice) const;

 private:
  OpenALBackend() = default;
  struct Voice {
    unsigned source = 0;
    std::uint32_t serial = 0;  // 0: free
    std::uint64_t order = 0;   // start order, for cutting the oldest
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool held = false;      // waiting for the pause to end (paused, or not yet started)
    bool awaiting = false;  // held until its clip has samples, then started from the beginning
  };
  struct Buffer {
    unsigned name = 0;
    std::weak_ptr<AudioClip> clip;
  };
  void makeCurrent() const;
  const Voice* find(VoiceHandle v) const;
  Voice* find(VoiceHandle v) { return const_cast<Voice*>(static_cast<const OpenALBackend*>(this)->find(v)); }
  bool sounding(const Voice& v) const;
  void release(Voice& v);
  unsigned bufferFor(const std::shared_ptr<AudioClip>& clip);
  void startAwaited(Voice& v);
  Voice* pickVoice();

  void* device_ = nullptr;                     // ALCdevice
  void* context_ = nullptr;                    // ALCcontext
  [[maybe_unused]] void* renderFn_ = nullptr;  // alcRenderSamplesSOFT, loopback only
  std::string deviceName_;
  std::vector<Voice> voices_;
  std::unordered_map<std::uint64_t, Buffer> buffers_;  // by clip id
  bool paused_ = false;
  std::uint32_t nextSerial_ = 1;
  std::uint64_t nextOrder_ = 1;
};

}  // namespace eng
