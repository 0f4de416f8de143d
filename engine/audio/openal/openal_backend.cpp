// The OpenAL back-end: device and context, the source pool, buffer uploads, pause and reclaim.
// Nothing here blocks, starts a thread or logs, so the same code runs in the browser and on the
// thread that opens a device in the background.
#include "engine/audio/openal/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#endif

#include <algorithm>

#include "engine/core/log.h"

namespace eng {
namespace {

// Plays clips through a fixed pool of OpenAL sources on one device and context. open() sets both
// up or returns null. play() gets the clip's buffer from bufferFor(), takes a source from
// pickVoice() and returns a handle whose serial find() checks later. A voice that must wait, for a
// pause to end or for samples, is marked held and started by setPaused() or startAwaited().
// update() has to run regularly, as it starts awaited voices, frees ended ones and deletes the
// buffers of clips that are gone.
ALCdevice* dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* ctx(void* p) { return static_cast<ALCcontext*>(p); }

ALint sourceState(ALuint source) {
  // If the query fails, state keeps this value and the source counts as ended.
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}

}  // namespace

std::unique_ptr<OpenALBackend> OpenALBackend::open(const OpenALDesc& desc, std::string* whyNot) {
  std::string why;
  // Made first so that a failure further down is cleaned up by the destructor, which copes with a
  // missing context or device.
  std::unique_ptr<OpenALBackend> b(new OpenALBackend());
  ALCdevice* device = nullptr;
  std::vector<ALCint> attrs;
  if (desc.loopback) {
#ifdef __EMSCRIPTEN__
    why = "loopback mixing is not available in the browser";
#else
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") || !openLoopback) {
      why = "OpenAL has no loopback device (ALC_SOFT_loopback)";
    } else {
      device = openLoopback(nullptr);
      // Pairs of key and value, ended by 0. They ask for stereo 16-bit output, which is the layout
      // render() writes.
      attrs = {ALC_FORMAT_CHANNELS_SOFT,
               ALC_STEREO_SOFT,
               ALC_FORMAT_TYPE_SOFT,
               ALC_SHORT_SOFT,
               ALC_FREQUENCY,
               desc.loopbackRate,
               0};
      if (device) b->renderFn_ = alcGetProcAddress(device, "alcRenderSamplesSOFT");
      if (!device) why = "the loopback device did not open";
    }
#endif
  } else {
    device = alcOpenDevice(nullptr);
    if (!device) why = "no default audio device opens";
  }

  if (device) {
    b->device_ = device;
    ALCcontext* context = alcCreateContext(device, attrs.empty() ? nullptr : attrs.data());
    if (!context) {
      why = "cannot create an OpenAL context (ALC error " + std::to_string(alcGetError(device)) + ")";
    } else {
      b->context_ = context;
      alcMakeContextCurrent(context);
      // Clears an older error, so that it is not taken for a failure of alGenSources below.
      alGetError();
      // The listener stays at the origin facing +z of the world (-z of OpenAL, see play()).
      alListener3f(AL_POSITION, 0, 0, 0);
      alListener3f(AL_VELOCITY, 0, 0, 0);
      const ALfloat orientation[6] = {0, 0, -1, 0, 1, 0};
      alListenerfv(AL_ORIENTATION, orientation);
      alListenerf(AL_GAIN, 1);
      b->voices_.reserve(static_cast<std::size_t>(std::max(1, desc.voices)));
      for (int i = 0; i < desc.voices; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break;  // the device has fewer; use what we got
        Voice v;
        v.source = source;
        b->voices_.push_back(std::move(v));
      }
      if (b->voices_.empty()) why = "OpenAL gave no sources";
      b->buffers_.reserve(64);
      const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
      b->deviceName_ = name ? name : "?";
    }
  }
  if (!why.empty()) {
    if (whyNot) *whyNot = why;
    return nullptr;
  }
  return b;
}

std::string OpenALBackend::summary() const {
  ALCint rate = 0;
  alcGetIntegerv(dev(device_), ALC_FREQUENCY, 1, &rate);
  return "OpenAL device \"" + deviceName_ + "\", " + std::to_string(rate) + " Hz, " + std::to_string(voices_.size()) +
         " voices";
}

OpenALBackend::~OpenALBackend() {
  if (context_) {
    makeCurrent();
    for (Voice& v : voices_) {
      alSourceStop(v.source);
      // OpenAL refuses to delete a buffer that a source still uses, so the sources let go of
      // theirs first.
      alSourcei(v.source, AL_BUFFER, 0);
      alDeleteSources(1, &v.source);
    }
    for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer.name);
    // A context must not be current when it is destroyed. Another back-end gets its own context
    // back through makeCurrent().
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(ctx(context_));
  }
  if (device_) alcCloseDevice(dev(device_));
}

void OpenALBackend::makeCurrent() const {
  // Several back-ends may live at once (tests); each call speaks to its own context.
  if (alcGetCurrentContext() != ctx(context_)) alcMakeContextCurrent(ctx(context_));
}

// A handle is good while its serial matches the one in its slot. If slot 3 is released from serial
// 10 and reused as 11, the old handle finds nothing, so a late stop() cannot hit the new sound.
const OpenALBackend::Voice* OpenALBackend::find(VoiceHandle v) const {
  if (!owns(v) || v.slot >= voices_.size()) return nullptr;
  const Voice& voice = voices_[v.slot];
  return voice.serial == v.serial ? &voice : nullptr;
}

bool OpenALBackend::sounding(const Voice& v) const {
  if (v.serial == 0) return false;
  // A held voice may have a source that has not started, whose state alone would make it look
  // ended.
  if (v.held) return true;
  const ALint state = sourceState(v.source);
  return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenALBackend::release(Voice& v) {
  // The buffer of a playing or paused source cannot be changed, so the stop comes before the
  // detach.
  alSourceStop(v.source);
  alSourcei(v.source, AL_BUFFER, 0);
  v.clip.reset();
  v.serial = 0;
  v.held = false;
  v.awaiting = false;
}

// Uploads the clip on first use and finds it by id afterwards. The context must be current. A
// failure returns 0 and stores nothing, so the next play tries again.
unsigned OpenALBackend::bufferFor(const std::shared_ptr<AudioClip>& clip) {
  auto it = buffers_.find(clip->id());
  if (it != buffers_.end()) return it->second.name;
  ALuint name = 0;
  alGenBuffers(1, &name);
  if (alGetError() != AL_NO_ERROR) {
    log::error("audio: OpenAL has no buffer left for \"" + clip->name() + "\"");
    return 0;
  }
  const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(name, format, clip->samples().data(),
               static_cast<ALsizei>(clip->samples().size() * sizeof(std::int16_t)), clip->sampleRate());
  if (ALenum err = alGetError(); err != AL_NO_ERROR) {
    log::error("audio: OpenAL rejected the samples of \"" + clip->name() + "\" (AL error " + std::to_string(err) + ")");
    alDeleteBuffers(1, &name);
    return 0;
  }
  buffers_.emplace(clip->id(), Buffer{name, clip});
  return name;
}

// Takes the first free or ended voice, else cuts the oldest that does not loop. With a loop of
// order 1 and one-offs of orders 2 and 5 all sounding, order 2 is cut. If all of them loop, the
// result is null and play() drops the new sound.
OpenALBackend::Voice* OpenALBackend::pickVoice() {
  Voice* oldest = nullptr;
  for (Voice& v : voices_) {
    if (v.serial == 0) return &v;
    if (!sounding(v)) {
      release(v);
      return &v;
    }
    if (!v.loop && (!oldest || v.order < oldest->order)) oldest = &v;
  }
  if (oldest) release(*oldest);
  return oldest;
}

VoiceHandle OpenALBackend::play(const std::shared_ptr<AudioClip>& clip, const PlayDesc& desc) {
  if (!clip) return {};
  makeCurrent();
  const bool awaiting = !clip->ready();
  // The buffer comes before the voice, so a failed upload does not cut another sound.
  const ALuint buffer = awaiting ? 0 : bufferFor(clip);
  if (!buffer && !awaiting) return {};
  Voice* v = pickVoice();
  if (!v) return {};
  const ALuint s = v->source;
  alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(s, AL_LOOPING, desc.loop ? AL_TRUE : AL_FALSE);
  alSourcef(s, AL_GAIN, std::max(0.0f, desc.gain));
  if (desc.kind == PlayKind::AtPoint) {
    // World z points away from the camera; OpenAL's listener looks down its -z.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
    // A point at (1, 2, 5) is passed as (1, 2, -5), which is 5 units in front of the listener.
    alSource3f(s, AL_POSITION, desc.position.x, desc.position.y, -desc.position.z);
  } else {
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
  }
  if (paused_ || awaiting) {
    v->held = true;  // starts from its beginning when the pause ends and the samples are there
    v->awaiting = awaiting;
  } else {
    alSourcePlay(s);
  }
  if (ALenum err = alGetError(); err != AL_NO_ERROR) {
    log::error("audio: OpenAL could not play \"" + clip->name() + "\" (AL error " + std::to_string(err) + ")");
    // The serial is not set yet, but held and awaiting may be, and left so they would carry over
    // to the next sound on this voice.
    release(*v);
    return {};
  }
  // 0 marks a free voice, so the counter skips it after wrapping.
  if (nextSerial_ == 0) nextSerial_ = 1;
  v->serial = nextSerial_++;
  v->order = nextOrder_++;
  v->clip = clip;
  v->loop = desc.loop;
  return {id(), v->serial, static_cast<std::uint32_t>(v - voices_.data())};
}

void OpenALBackend::stop(VoiceHandle voice) {
  if (Voice* v = find(voice)) {
    makeCurrent();
    release(*v);
  }
}

bool OpenALBackend::isPlaying(VoiceHandle voice) const {
  const Voice* v = find(voice);
  if (!v) return false;
  makeCurrent();
  return sounding(*v);
}

void OpenALBackend::setGain(VoiceHandle voice, float gain) {
  if (Voice* v = find(voice)) {
    makeCurrent();
    alSourcef(v->source, AL_GAIN, std::max(0.0f, gain));
  }
}

float OpenALBackend::gain(VoiceHandle voice) const {
  const Voice* v = find(voice);
  if (!v) return 0;
  makeCurrent();
  ALfloat g = 0;
  alGetSourcef(v->source, AL_GAIN, &g);
  return g;
}

void OpenALBackend::setLoop(VoiceHandle voice, bool loop) {
  if (Voice* v = find(voice)) {
    makeCurrent();
    v->loop = loop;
    alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
}

void OpenALBackend::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  makeCurrent();
  for (Voice& v : voices_) {
    if (v.serial == 0) continue;
    // A source that has already ended is not held, so update() can still reclaim it during the
    // pause.
    if (paused && !v.held && sourceState(v.source) == AL_PLAYING) {
      alSourcePause(v.source);
      v.held = true;
    } else if (!paused && v.held && !v.awaiting) {
      alSourcePlay(v.source);  // resumes a paused source, starts one that waited
      v.held = false;
    }
  }
}

// Gives a voice its samples once they have arrived. During a pause it loses awaiting but stays
// held, so that setPaused(false) starts it.
void OpenALBackend::startAwaited(Voice& v) {
  const ALuint buffer = bufferFor(v.clip);
  if (!buffer) {
    release(v);  // logged by bufferFor
    return;
  }
  alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
  v.awaiting = false;
  if (!paused_) {
    alSourcePlay(v.source);
    v.held = false;
  }
}

void OpenALBackend::update(float /*realDt*/) {
  makeCurrent();
  for (Voice& v : voices_) {
    if (v.serial != 0 && v.awaiting && v.clip->ready()) startAwaited(v);
    // startAwaited() may have released the voice, hence the second look at serial. Ended voices
    // drop their clip here, before the sweep below, so its buffer can go in the same update.
    if (v.serial != 0 && !sounding(v)) release(v);
  }
  // A clip nobody holds any more cannot be on a voice (voices hold their clip): free its buffer.
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.name);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

int OpenALBackend::playingVoices() const {
  makeCurrent();
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [this](const Voice& v) { return sounding(v); }));
}

bool OpenALBackend::render(std::int16_t* out, int frames) {
#ifdef __EMSCRIPTEN__
  (void)out;
  (void)frames;
  return false;
#else
  // renderFn_ is set just for a loopback device, so with a real one this returns false and leaves
  // out untouched. For 512 frames the caller provides 1024 samples.
  if (!renderFn_ || frames <= 0) return false;
  makeCurrent();
  reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderFn_)(dev(device_), out, frames);
  return true;
#endif
}

unsigned OpenALBackend::sourceOf(VoiceHandle voice) const {
  const Voice* v = find(voice);
  return v ? v->source : 0;
}

}  // namespace eng
