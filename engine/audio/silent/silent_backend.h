// The silent back-end: no device. Voices last as long as their clips on a simulated clock, and
// every request is recorded so tests can check which sounds were asked for, and when.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"

namespace eng {

struct AudioRecord {
  std::string clip;  // the clip's name
  PlayKind kind = PlayKind::Play;
  double time = 0;  // simulated seconds since the back-end was made
  float gain = 1;   // linear gain asked for (0 from a muted source)
  bool loop = false;
  glm::vec3 position{0.0f};  // world units, PlayKind::AtPoint only
};

// A voice sounding now, as tests see it.
struct SilentVoice {
  std::string clip;
  PlayKind kind = PlayKind::Play;
  float gain = 1;
  bool loop = false;
};

class SilentBackend final : public AudioBackend {
 public:
  // `voices`: size of the voice pool; `recordCapacity`: how many of the latest requests are kept.
  explicit SilentBackend(int voices = 32, std::size_t recordCapacity = 1024);

  const char* name() const override { return "silent"; }
  VoiceHandle play(const std::shared_ptr<AudioClip>& clip, const PlayDesc& desc) override;
  void stop(VoiceHandle voice) override;
  bool isPlaying(VoiceHandle voice) const override;
  void setGain(VoiceHandle voice, float gain) override;
  float gain(VoiceHandle voice) const override;
  void setLoop(VoiceHandle voice, bool loop) override;
  void setPaused(bool paused) override { paused_ = paused; }
  bool paused() const override { return paused_; }
  void update(float realDt) override { advance(realDt); }
  int playingVoices() const override;
  int voiceCapacity() const override { return static_cast<int>(voices_.size()); }

  // Moves the simulated clock by `seconds`; voices not held by a pause move with it.
  void advance(double seconds);
  double now() const { return now_; }  // simulated seconds

  // The voices sounding now (held by a pause included), oldest first.
  std::vector<SilentVoice> voices() const;

  // The kept requests, oldest first.
  std::vector<AudioRecord> records() const;
  std::size_t recordedTotal() const { return total_; }  // every request since the last clear
  // Kept requests for `clip` (of `kind` only, in the second form).
  int count(std::string_view clip) const;
  int count(std::string_view clip, PlayKind kind) const;
  // The latest request, or nullptr.
  const AudioRecord* last() const;
  void clearRecords();

 private:
  struct Voice {
    std::uint32_t serial = 0;  // 0: free
    std::uint64_t order = 0;   // start order, for cutting the oldest
    std::shared_ptr<AudioClip> clip;
    double position = 0;  // seconds into the clip
    float gain = 1;
    bool loop = false;
    PlayKind kind = PlayKind::Play;
  };
  const Voice* find(VoiceHandle v) const;
  Voice* find(VoiceHandle v) { return const_cast<Voice*>(static_cast<const SilentBackend*>(this)->find(v)); }
  void record(const AudioClip& clip, const PlayDesc& desc);
  template <class F>
  void forEachKept(F&& f) const;

  std::vector<Voice> voices_;
  std::vector<AudioRecord> ring_;
  std::size_t head_ = 0;  // next slot written
  std::size_t kept_ = 0;
  std::size_t total_ = 0;
  double now_ = 0;
  bool paused_ = false;
  std::uint32_t nextSerial_ = 1;
  std::uint64_t nextOrder_ = 1;
};

}  // namespace eng
