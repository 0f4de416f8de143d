// BackgroundOpenBackend: the opening (a thread, or the second frame), the silent voices kept for
// the move, and the handles routed to whichever back-end now holds their voice.
#include "engine/audio/background/background_open_backend.h"

#include "engine/core/log.h"

namespace eng {

// Plays on a silent back-end until the opener has ended, then moves the sounding voices to the
// device if there is one. The opener runs on a thread or in the second update(), leaves its result
// in opened_ and message_, and sets done_. update() or waitForDevice() then calls settle(), which
// takes the result once, on the caller's thread. With a device in place, onDevice() translates the
// handles given out before the move.
BackgroundOpenBackend::BackgroundOpenBackend(Opener open, OpenOn when)
    : early_(static_cast<std::size_t>(silent_.voiceCapacity())) {
#ifdef __EMSCRIPTEN__
  when = OpenOn::SecondFrame;  // the page runs on one thread
#endif
  if (when == OpenOn::SecondFrame) {
    open_ = std::move(open);
    return;
  }
#ifndef __EMSCRIPTEN__
  // The thread writes to this object's members, so it starts in the constructor's body, when they
  // have all been built.
  thread_ = std::thread([this, open = std::move(open)] {
    opened_ = open(&message_);
    done_.store(true, std::memory_order_release);
  });
#endif
}

BackgroundOpenBackend::~BackgroundOpenBackend() {
#ifndef __EMSCRIPTEN__
  if (thread_.joinable()) thread_.join();
#endif
}

BackgroundOpenBackend::Early* BackgroundOpenBackend::early(VoiceHandle v) {
  return const_cast<Early*>(static_cast<const BackgroundOpenBackend*>(this)->early(v));
}

const BackgroundOpenBackend::Early* BackgroundOpenBackend::early(VoiceHandle v) const {
  // A cleared entry holds serial 0, so a handle with serial 0 must be refused before the
  // comparison below.
  if (v.backend != silent_.id() || v.serial == 0 || v.slot >= early_.size()) return nullptr;
  const Early& e = early_[v.slot];
  return e.silent.serial == v.serial ? &e : nullptr;
}

VoiceHandle BackgroundOpenBackend::onDevice(VoiceHandle v) const {
  if (v.backend != silent_.id()) return v;
  const Early* e = early(v);
  // An early voice that ended or was stopped before the move has no device voice, so its handle
  // turns into an empty one.
  return e ? e->moved : VoiceHandle{};
}

VoiceHandle BackgroundOpenBackend::play(const std::shared_ptr<AudioClip>& clip, const PlayDesc& desc) {
  if (device_) return device_->play(clip, desc);
  const VoiceHandle v = silent_.play(clip, desc);
  // Kept while no device is there; after a failed opening the silent voices are the sound.
  if (v && !settled_) early_[v.slot] = {v, clip, desc, {}};
  return v;
}

void BackgroundOpenBackend::stop(VoiceHandle voice) {
  if (device_) return device_->stop(onDevice(voice));
  silent_.stop(voice);
  if (Early* e = early(voice)) *e = {};
}

bool BackgroundOpenBackend::isPlaying(VoiceHandle voice) const {
  return device_ ? device_->isPlaying(onDevice(voice)) : silent_.isPlaying(voice);
}

void BackgroundOpenBackend::setGain(VoiceHandle voice, float gain) {
  if (device_) return device_->setGain(onDevice(voice), gain);
  silent_.setGain(voice, gain);
  if (Early* e = early(voice)) e->desc.gain = gain;
}

float BackgroundOpenBackend::gain(VoiceHandle voice) const {
  return device_ ? device_->gain(onDevice(voice)) : silent_.gain(voice);
}

void BackgroundOpenBackend::setLoop(VoiceHandle voice, bool loop) {
  if (device_) return device_->setLoop(onDevice(voice), loop);
  silent_.setLoop(voice, loop);
  if (Early* e = early(voice)) e->desc.loop = loop;
}

void BackgroundOpenBackend::update(float realDt) {
  // The first update is the first frame's: the opening comes the frame after it is shown.
  if (open_ && ++updates_ >= 2) openHere();
  if (!settled_ && done_.load(std::memory_order_acquire)) settle();
  current().update(realDt);
}

void BackgroundOpenBackend::openHere() {
  Opener open = std::move(open_);
  open_ = nullptr;
  opened_ = open(&message_);
  done_.store(true, std::memory_order_release);
}

void BackgroundOpenBackend::waitForDevice() {
  if (settled_) return;
  if (open_) openHere();
  settle();
}

void BackgroundOpenBackend::settle() {
#ifndef __EMSCRIPTEN__
  // waitForDevice() comes here without looking at done_, so the join is what makes opened_ and
  // message_ complete and visible to this thread.
  if (thread_.joinable()) thread_.join();
#endif
  settled_ = true;
  if (!opened_) {
    log::warn("audio: " + message_ + "; sound is off for this run");
    early_.assign(early_.size(), Early{});
    return;
  }
  log::info("audio: " + message_);
  // The pause goes over before the voices, so that sounds moved during a pause wait on the device
  // too.
  opened_->setPaused(silent_.paused());
  for (Early& e : early_) {
    if (e.silent && silent_.isPlaying(e.silent)) {
      e.moved = opened_->play(e.clip, e.desc);
      silent_.stop(e.silent);
    }
    // The entry itself stays, because onDevice() still needs its pair of handles.
    e.clip.reset();
  }
  device_ = std::move(opened_);
}

}  // namespace eng
