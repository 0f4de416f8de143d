// Sound: clips decoded from WAV files, audio sources on game objects, positional one-shots,
// and the back-end (OpenAL, or silent) they all play through, installed once per process.
#pragma once
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace eng {

// 16-bit PCM sound, mono or stereo. Its samples never change once it has them; a deferred clip
// knows its length from the start and gets its samples later, once (sounds made a step at a
// time after start-up). A voice of a clip still without samples waits for them.
class AudioClip {
  struct Key {};  // keeps construction to the factories below

 public:
  // Loads a 16-bit PCM WAV file. A missing or malformed file logs one line naming the file
  // and the fault and returns nullptr. The clip is named after the file's stem ("hit plat").
  static std::shared_ptr<AudioClip> load(const std::filesystem::path& path);
  // The same without a log line, from any thread: nullptr with that line's text in *error.
  static std::shared_ptr<AudioClip> read(const std::filesystem::path& path, std::string* error);
  // The same from bytes in memory; `name` names the clip and appears in messages.
  static std::shared_ptr<AudioClip> fromWavBytes(std::string name, const std::uint8_t* data, std::size_t size);
  // Samples made in code: interleaved, `channels` 1 or 2, `sampleRate` in Hz. nullptr (logged)
  // for an empty or ill-shaped buffer.
  static std::shared_ptr<AudioClip> fromSamples(std::string name, int sampleRate, int channels,
                                                std::vector<std::int16_t> samples);
  // A clip of `frames` frames whose samples come later through fill(). nullptr (logged) for an
  // ill-shaped one, as above.
  static std::shared_ptr<AudioClip> deferred(std::string name, int sampleRate, int channels, std::size_t frames);

  AudioClip(Key, std::string name, int sampleRate, int channels, std::size_t frames, std::vector<std::int16_t> samples);

  // Gives a deferred clip its samples: exactly frames() x channels() of them, interleaved. False,
  // logged, for the wrong count or a clip that has its samples already.
  bool fill(std::vector<std::int16_t> samples);
  // The samples are there (always, but for a deferred clip not yet filled).
  bool ready() const { return samples_.size() == frames_ * static_cast<std::size_t>(channels_); }

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }  // Hz
  int channels() const { return channels_; }
  std::size_t frames() const { return frames_; }
  double duration() const { return static_cast<double>(frames()) / sampleRate_; }  // seconds
  const std::vector<std::int16_t>& samples() const { return samples_; }            // interleaved; empty until ready()
  // Unique within the process; back-ends key their uploaded copies on it.
  std::uint64_t id() const { return id_; }

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::size_t frames_;
  std::vector<std::int16_t> samples_;
  std::uint64_t id_;
};

// How a sound was asked for: a source's own clip, a one-shot over it, or a positional one-shot.
enum class PlayKind { Play, OneShot, AtPoint };
const char* toString(PlayKind kind);

// One playing sound of a back-end. Stale handles (the voice ended, was stolen, or belongs to a
// back-end that has since been replaced) are ignored by every call.
struct VoiceHandle {
  std::uint32_t backend = 0;
  std::uint32_t serial = 0;  // 0: no voice
  std::uint32_t slot = 0;
  explicit operator bool() const { return serial != 0; }
};

struct PlayDesc {
  PlayKind kind = PlayKind::Play;
  float gain = 1;  // linear, 0 silent, 1 as recorded
  bool loop = false;
  glm::vec3 position{0.0f};  // world units, for PlayKind::AtPoint; the listener is at the origin
};

// What sounds go through. Voices come from a fixed pool: when it is full the oldest
// non-looping voice is cut for the new one.
class AudioBackend {
 public:
  AudioBackend();
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;
  virtual ~AudioBackend() = default;

  virtual const char* name() const = 0;
  // Starts `clip` from its beginning. An empty handle when nothing could be started.
  virtual VoiceHandle play(const std::shared_ptr<AudioClip>& clip, const PlayDesc& desc) = 0;
  virtual void stop(VoiceHandle voice) = 0;
  // True from play until the clip ends (never, when looping) or the voice is stopped; a voice
  // held by a pause still counts as playing.
  virtual bool isPlaying(VoiceHandle voice) const = 0;
  virtual void setGain(VoiceHandle voice, float gain) = 0;
  virtual float gain(VoiceHandle voice) const = 0;  // 0 for a voice that is gone
  virtual void setLoop(VoiceHandle voice, bool loop) = 0;
  // Application pause: every voice holds where it is; voices started meanwhile wait too.
  virtual void setPaused(bool paused) = 0;
  virtual bool paused() const = 0;
  // Once a frame with real seconds: reclaims finished voices (the silent back-end also moves
  // its simulated clock).
  virtual void update(float realDt) = 0;
  virtual int playingVoices() const = 0;
  virtual int voiceCapacity() const = 0;

  std::uint32_t id() const { return id_; }

 protected:
  bool owns(VoiceHandle v) const { return v.serial != 0 && v.backend == id_; }

 private:
  std::uint32_t id_;
};

// The process-wide back-end every source plays through. Until one is installed this is a
// silent back-end, so sound calls are always safe.
AudioBackend& audio();
// Replaces the back-end (the previous one is destroyed, its voices stop); nullptr installs a
// fresh silent one. Returns the installed back-end.
AudioBackend& installAudioBackend(std::unique_ptr<AudioBackend> backend);
// The same for a back-end of a known type (not null), returned as that type.
template <class T>
T& installAudio(std::unique_ptr<T> backend) {
  assert(backend);
  T& installed = *backend;
  installAudioBackend(std::move(backend));
  return installed;
}
// Closes the installed back-end and its device; call before main returns. Sound calls after it
// get a fresh silent back-end.
void shutdownAudio();

// headless: the silent back-end. Otherwise OpenAL on the default device; when none opens,
// one log line and the silent back-end.
std::unique_ptr<AudioBackend> createAudioBackend(bool headless);
// OpenAL on the default device, opened on a thread of its own (in the browser: in the frame
// after the first) so the caller goes on at once: until it is open sounds play silently, and
// those still sounding then start on the device (BackgroundOpenBackend). When none opens, the
// same log line and silence, as above.
std::unique_ptr<AudioBackend> openAudioInBackground();

// A one-shot heard from `position` (world units), unattached to any object. `volume` is a
// linear gain. A null clip logs and plays nothing.
VoiceHandle playClipAtPoint(const std::shared_ptr<AudioClip>& clip, const glm::vec3& position, float volume = 1);

// Plays clips from a game object, unspatialised. Its own clip (play) restarts on each play and
// cuts the previous one; one-shots overlap it and each other. Disabling or destroying the
// component stops everything it started.
class AudioSource : public Component {
 public:
  static constexpr int kMaxOneShots = 16;  // overlapping one-shots tracked; the oldest is cut past this

  ~AudioSource() override;

  void setClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }

  // Plays the clip from its start, cutting what the previous play() still plays.
  void play();
  // Plays `clip` once over whatever this source plays; `volumeScale` multiplies the volume.
  void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
  // Stops the clip and every one-shot of this source.
  void stop();
  // The clip or any one-shot of this source is still sounding.
  bool isPlaying() const;

  bool loop() const { return loop_; }
  void setLoop(bool loop);
  float volume() const { return volume_; }  // linear gain 0..1
  void setVolume(float volume);
  // Muted sources keep playing, at gain 0.
  bool mute() const { return mute_; }
  void setMute(bool mute);

  void onDisable() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;

 private:
  struct OneShot {
    VoiceHandle voice;
    float scale = 1;
  };
  bool canPlay(const char* what) const;
  float gainFor(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
  void applyGains();

  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1;
  bool mute_ = false;
  VoiceHandle main_;
  std::array<OneShot, kMaxOneShots> oneShots_{};
};

// Add one to the world: keeps the back-end's voices and clock moving (real time) and holds
// every voice while the application is paused.
class AudioSystem : public System {
 public:
  void beginFrame(World& world) override;
  void lateUpdate(World& world, float dt, float unscaledDt) override;
};

}  // namespace eng
