// Audio sources: the clip voice that each play restarts, and the overlapping one-shots.
#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace eng {

// Turns a source's play calls into voices on the shared back-end returned by audio(), and keeps
// their handles to steer them later. play() restarts one main voice, while playOneShot() spreads
// its sounds over the slots in oneShots_, so that they can overlap. Changes of volume and mute
// reach voices already started through applyGains(). Disabling or destroying the source stops its
// sounds.
AudioSource::~AudioSource() {
  // Normally onDestroy has already stopped everything; only stray voices reach the back-end.
  bool any = static_cast<bool>(main_);
  for (const OneShot& s : oneShots_) any = any || static_cast<bool>(s.voice);
  // audio() creates a silent back-end when none is installed, so a source without handles does not
  // bring one back after shutdown.
  if (any) stop();
}

bool AudioSource::canPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  log::warn(std::string("audio: ") + what + " on the disabled audio source of \"" + gameObject().name() + "\" ignored");
  return false;
}

void AudioSource::play() {
  if (!clip_) {
    log::warn("audio: play on the audio source of \"" + gameObject().name() + "\" without a clip; nothing played");
    return;
  }
  if (!canPlay("play")) return;
  AudioBackend& backend = audio();
  // The checks above return before this stop, so a refused play leaves the current voice alone.
  backend.stop(main_);
  PlayDesc desc;
  desc.kind = PlayKind::Play;
  desc.gain = gainFor(1);
  desc.loop = loop_;
  main_ = backend.play(clip_, desc);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip) {
    log::warn("audio: one-shot on the audio source of \"" + gameObject().name() + "\" without a clip; nothing played");
    return;
  }
  if (!canPlay("playOneShot")) return;
  AudioBackend& backend = audio();
  // A slot whose sound has ended, else the oldest one-shot, which is cut.
  OneShot* slot = nullptr;
  for (OneShot& s : oneShots_) {
    if (!backend.isPlaying(s.voice)) {
      slot = &s;
      break;
    }
    if (!slot || s.voice.serial < slot->voice.serial) slot = &s;
  }
  backend.stop(slot->voice);
  // The scale has a floor but no ceiling: -1 becomes 0 and 2 stays 2. It is kept on the slot so
  // that applyGains() can work out the gain again.
  slot->scale = std::max(0.0f, volumeScale);
  PlayDesc desc;
  desc.kind = PlayKind::OneShot;
  desc.gain = gainFor(slot->scale);
  slot->voice = backend.play(clip, desc);
}

void AudioSource::stop() {
  AudioBackend& backend = audio();
  backend.stop(main_);
  // Empty handles let the destructor skip the back-end.
  main_ = {};
  for (OneShot& s : oneShots_) {
    backend.stop(s.voice);
    s.voice = {};
  }
}

bool AudioSource::isPlaying() const {
  const AudioBackend& backend = audio();
  if (backend.isPlaying(main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return backend.isPlaying(s.voice); });
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  audio().setLoop(main_, loop);
}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  applyGains();
}

void AudioSource::setMute(bool mute) {
  mute_ = mute;
  applyGains();
}

void AudioSource::applyGains() {
  AudioBackend& backend = audio();
  backend.setGain(main_, gainFor(1));
  for (const OneShot& s : oneShots_) backend.setGain(s.voice, gainFor(s.scale));
}

void AudioSource::onDisable() { stop(); }
void AudioSource::onDestroy() { stop(); }
// This pauses the whole back-end, not just the voices of this source.
void AudioSource::onApplicationPause(bool paused) { audio().setPaused(paused); }

}  // namespace eng
