// A back-end whose device opens later than the back-end is made, so start-up goes on meanwhile:
// on a thread of its own, or (where there are no threads: the browser) in the frame after the
// first, on the main thread, so the first frame never waits for it. Until the device is there, sounds play on a silent
// back-end (each voice lasts as long as its clip); once it is, the voices still sounding start on it from their
// beginning and every handle given out keeps working. When no device opens, the silent back-end stays for the run and
// the reason is logged as createAudioBackend() logs it.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/silent/silent_backend.h"

namespace eng {

class BackgroundOpenBackend final : public AudioBackend {
 public:
  // Runs on the opening thread and must not log (the log is the main thread's): the device's
  // back-end and in *message the line that tells of it, or nullptr and in *message why not.
  using Opener = std::function<std::unique_ptr<AudioBackend>(std::string* message)>;

  enum class OpenOn {
    Thread,       // at once, on a thread of its own
    SecondFrame,  // in the second update, on the caller's thread
  };

  explicit BackgroundOpenBackend(Opener open, OpenOn when = OpenOn::Thread);
  ~BackgroundOpenBackend() override;  // waits for the opening to end
  BackgroundOpenBackend(const BackgroundOpenBackend&) = delete;
  BackgroundOpenBackend& operator=(const BackgroundOpenBackend&) = delete;

  // The device's name once it is in use, "silent" before that and when none opened.
  const char* name() const override { return device_ ? device_->name() : silent_.name(); }
  VoiceHandle play(const std::shared_ptr<AudioClip>& clip, const PlayDesc& desc) override;
  void stop(VoiceHandle voice) override;
  bool isPlaying(VoiceHandle voice) const override;
  void setGain(VoiceHandle voice, float gain) override;
  float gain(VoiceHandle voice) const override;
  void setLoop(VoiceHandle voice, bool loop) override;
  void setPaused(bool paused) override { current().setPaused(paused); }
  bool paused() const override { return current().paused(); }
  // Takes the device once the opening has ended (and logs how it went), then runs a frame.
  void update(float realDt) override;
  int playingVoices() const override { return current().playingVoices(); }
  int voiceCapacity() const override { return current().voiceCapacity(); }

  // Waits for the opening to end and takes its outcome now.
  void waitForDevice();
  // True once the outcome is taken, with or without a device.
  bool settled() const { return settled_; }
  // The device's back-end once taken; nullptr before, and for good when none opened.
  AudioBackend* device() const { return device_.get(); }

 private:
  // A voice started silently, kept so it can move to the device.
  struct Early {
    VoiceHandle silent;
    std::shared_ptr<AudioClip> clip;  // let go once moved
    PlayDesc desc;                    // with its latest gain and loop
    VoiceHandle moved;                // its voice on the device
  };
  AudioBackend& current() { return device_ ? *device_ : static_cast<AudioBackend&>(silent_); }
  const AudioBackend& current() const { return device_ ? *device_ : static_cast<const AudioBackend&>(silent_); }
  Early* early(VoiceHandle v);
  const Early* early(VoiceHandle v) const;
  // The handle to use on the device for `v`, which may be one the silent back-end gave out.
  VoiceHandle onDevice(VoiceHandle v) const;
  void settle();
  void openHere();  // runs the opener on this thread

  SilentBackend silent_{32, 1};  // no history of requests: nothing reads it back
  std::unique_ptr<AudioBackend> device_;
  std::vector<Early> early_;  // by the silent back-end's voice slot
  bool settled_ = false;

  // Written by the opening thread before `done_`, read after it.
  std::unique_ptr<AudioBackend> opened_;
  std::string message_;
  std::atomic<bool> done_{false};
  Opener open_;  // kept until it runs, when it runs on the caller's thread
  int updates_ = 0;
  std::thread thread_;
};

}  // namespace eng
