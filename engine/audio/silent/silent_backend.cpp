// The silent back-end: a fixed voice pool on a simulated clock and a ring of recorded requests.
#include "engine/audio/silent/silent_backend.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Imitates a sound device without making sound, so that callers see voices start, last and end.
// play() first writes the request into a ring of records, then gives the clip a voice from a fixed
// pool. advance() moves the clock and the voices, and frees a voice that reaches the end of its
// clip, so a serial other than 0 means playing. The records do not depend on the voices and stay
// until they are overwritten or cleared.
SilentBackend::SilentBackend(int voices, std::size_t recordCapacity)
    : voices_(static_cast<std::size_t>(std::max(1, voices))), ring_(std::max<std::size_t>(1, recordCapacity)) {
  // Room for any clip name, so recording never allocates once running.
  for (AudioRecord& r : ring_) r.clip.reserve(64);
}

const SilentBackend::Voice* SilentBackend::find(VoiceHandle v) const {
  if (!owns(v) || v.slot >= voices_.size()) return nullptr;
  const Voice& voice = voices_[v.slot];
  return voice.serial == v.serial ? &voice : nullptr;
}

VoiceHandle SilentBackend::play(const std::shared_ptr<AudioClip>& clip, const PlayDesc& desc) {
  if (!clip) return {};
  // Recorded before a voice is sought, so a request counts even when looping sounds fill the pool
  // and nothing plays.
  record(*clip, desc);
  // A free voice, else the oldest one-off sound; looping ones are never cut.
  Voice* chosen = nullptr;
  for (Voice& v : voices_) {
    if (v.serial == 0) {
      chosen = &v;
      break;
    }
    if (!v.loop && (!chosen || v.order < chosen->order)) chosen = &v;
  }
  if (!chosen) return {};
  if (nextSerial_ == 0) nextSerial_ = 1;
  chosen->serial = nextSerial_++;
  chosen->order = nextOrder_++;
  chosen->clip = clip;
  chosen->position = 0;
  chosen->gain = std::max(0.0f, desc.gain);
  chosen->loop = desc.loop;
  chosen->kind = desc.kind;
  return {id(), chosen->serial, static_cast<std::uint32_t>(chosen - voices_.data())};
}

void SilentBackend::stop(VoiceHandle voice) {
  if (Voice* v = find(voice)) {
    v->serial = 0;
    v->clip.reset();
  }
}

bool SilentBackend::isPlaying(VoiceHandle voice) const { return find(voice) != nullptr; }

void SilentBackend::setGain(VoiceHandle voice, float gain) {
  if (Voice* v = find(voice)) v->gain = std::max(0.0f, gain);
}

float SilentBackend::gain(VoiceHandle voice) const {
  const Voice* v = find(voice);
  return v ? v->gain : 0.0f;
}

void SilentBackend::setLoop(VoiceHandle voice, bool loop) {
  if (Voice* v = find(voice)) v->loop = loop;
}

int SilentBackend::playingVoices() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.serial != 0; }));
}

std::vector<SilentVoice> SilentBackend::voices() const {
  std::vector<const Voice*> live;
  for (const Voice& v : voices_)
    if (v.serial != 0) live.push_back(&v);
  std::sort(live.begin(), live.end(), [](const Voice* a, const Voice* b) { return a->order < b->order; });
  std::vector<SilentVoice> out;
  out.reserve(live.size());
  for (const Voice* v : live) out.push_back({v->clip->name(), v->kind, v->gain, v->loop});
  return out;
}

void SilentBackend::advance(double seconds) {
  if (seconds <= 0) return;
  // The clock runs on during a pause, so requests made then still get distinct times, but the
  // voices stand still.
  now_ += seconds;
  if (paused_) return;
  for (Voice& v : voices_) {
    if (v.serial == 0) continue;
    const double length = v.clip->duration();
    v.position += seconds;
    if (v.position < length) continue;
    if (v.loop) {
      // Keeps the overshoot and copes with steps longer than the clip: in a 2 s loop, 1.5 plus 5
      // gives 6.5, which wraps to 0.5.
      v.position = std::fmod(v.position, length);
    } else {
      v.serial = 0;
      v.clip.reset();
    }
  }
}

void SilentBackend::record(const AudioClip& clip, const PlayDesc& desc) {
  AudioRecord& r = ring_[head_];
  r.clip.assign(clip.name());
  r.kind = desc.kind;
  r.time = now_;
  r.gain = std::max(0.0f, desc.gain);
  r.loop = desc.loop;
  r.position = desc.position;
  // Once the ring is full the next record replaces the oldest; kept_ stops at the ring's size
  // while total_ counts on.
  head_ = (head_ + 1) % ring_.size();
  kept_ = std::min(kept_ + 1, ring_.size());
  ++total_;
}

template <class F>
void SilentBackend::forEachKept(F&& f) const {
  // The oldest record lies kept_ places behind head_. In a full ring of 4 with head_ at 1, (1 + 4
  // - 4) % 4 gives 1, so the order is 1, 2, 3, 0. Adding the size first keeps the unsigned
  // subtraction from going below zero.
  const std::size_t first = (head_ + ring_.size() - kept_) % ring_.size();
  for (std::size_t i = 0; i < kept_; ++i) f(ring_[(first + i) % ring_.size()]);
}

std::vector<AudioRecord> SilentBackend::records() const {
  std::vector<AudioRecord> out;
  out.reserve(kept_);
  forEachKept([&](const AudioRecord& r) { out.push_back(r); });
  return out;
}

int SilentBackend::count(std::string_view clip) const {
  int n = 0;
  forEachKept([&](const AudioRecord& r) { n += r.clip == clip; });
  return n;
}

int SilentBackend::count(std::string_view clip, PlayKind kind) const {
  int n = 0;
  forEachKept([&](const AudioRecord& r) { n += r.clip == clip && r.kind == kind; });
  return n;
}

const AudioRecord* SilentBackend::last() const {
  // With head_ at 0 in a full ring of 4, the newest record is in place 3. The pointer looks into
  // the ring, so a later play() may overwrite what it shows.
  return kept_ == 0 ? nullptr : &ring_[(head_ + ring_.size() - 1) % ring_.size()];
}

void SilentBackend::clearRecords() {
  // Just the counters go back; the names keep their storage, and the clock and voices go on.
  head_ = 0;
  kept_ = 0;
  total_ = 0;
}

}  // namespace eng
