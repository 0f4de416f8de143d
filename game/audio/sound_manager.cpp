// SoundManager: creation, the play operations and the mute flag.
#include "game/audio/sound_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/data/prefs_util.h"
#include "game/fx/resource_cache.h"

namespace rf {

// Plays sounds by name through three sources on one object: looping music, an effect source and a
// one-shot source. Instance makes them when no manager is registered and keeps them in static
// references, so the play methods that use a source fetch it on each call and do nothing when it
// is gone. Names become paths in clipFor, which loads through the resource cache. The mute flag
// comes from the preferences at creation, and MusicMute writes it back.
SoundManager* SoundManager::Instance() {
  if (SoundManager* m = instance_.get()) return m;
  eng::World* world = eng::World::current();
  if (!world) {
    eng::log::error("sound: no running world to make the sound manager in");
    return nullptr;
  }
  eng::GameObject& object = world->createObject("Sound");
  SoundManager* manager = object.addComponent<SoundManager>();

  auto* music = object.addComponent<eng::AudioSource>();
  music->setLoop(true);
  auto* effect = object.addComponent<eng::AudioSource>();
  effect->setLoop(false);
  effect->setVolume(1);
  auto* oneShot = object.addComponent<eng::AudioSource>();
  oneShot->setLoop(false);
  oneShot->setVolume(1);
  musicAudioSource = music;
  btnAudioSource = effect;
  btnAudioSource2 = oneShot;

  mute = PrefsUtil::GetBool(STR_MUTE, false);
  instance_ = manager;
  return manager;
}

void SoundManager::ResetForTests() {
  instance_.reset();
  btnAudioSource.reset();
  musicAudioSource.reset();
  btnAudioSource2.reset();
  mute = false;
}

void SoundManager::onCreate() {
  path_.reserve(64);
  world().dontDestroyOnLoad(gameObject());
}

void SoundManager::onDestroy() {
  // Only the registered manager clears the reference, so destroying another instance leaves the
  // registered one reachable.
  if (instance_.get() == this) instance_.reset();
}

std::shared_ptr<eng::AudioClip> SoundManager::clipFor(std::string_view name) {
  path_.assign(ResDir);
  path_.append(name);
  auto clip = ResourceCache::Instance().Load<eng::AudioClip>(path_);
  if (!clip) eng::log::error("路径存在错误: " + path_);
  return clip;
}

void SoundManager::PlayAudio(std::string_view name) {
  // Tested before clipFor, so a muted call neither loads a clip nor logs a missing one.
  if (mute) return;
  auto clip = clipFor(name);
  eng::AudioSource* source = btnAudioSource.get();
  if (!clip || !source) return;
  source->setClip(std::move(clip));
  source->play();
}

void SoundManager::PlayAudio2(std::string_view name) {
  if (mute) return;
  auto clip = clipFor(name);
  eng::AudioSource* source = btnAudioSource2.get();
  if (!clip || !source) return;
  // The clip is copied rather than moved, because the next line still needs it.
  source->setClip(clip);
  source->playOneShot(clip);
}

void SoundManager::PlayAudio(std::string_view name, const glm::vec3& position) {
  if (mute) return;
  if (auto clip = clipFor(name)) eng::playClipAtPoint(clip, position);
}

void SoundManager::PlayBGM(std::string_view name) {
  eng::AudioSource* music = musicAudioSource.get();
  if (!music) return;
  // Set even while muted, so that PlayBGM() has music to start once the flag is cleared.
  if (auto clip = clipFor(name)) music->setClip(std::move(clip));
  if (!mute && music->clip()) music->play();
}

void SoundManager::PlayBGM() {
  eng::AudioSource* music = musicAudioSource.get();
  if (!music || !music->clip()) return;
  if (mute)
    music->stop();
  else
    music->play();
}

void SoundManager::StopBGM() {
  if (eng::AudioSource* music = musicAudioSource.get()) music->stop();
}

void SoundManager::StopBtnSource() {
  if (eng::AudioSource* effect = btnAudioSource.get()) effect->stop();
}

bool SoundManager::isBGMPlaying() const {
  eng::AudioSource* music = musicAudioSource.get();
  return music && music->isPlaying();
}

void SoundManager::MusicMute(bool value) {
  mute = value;
  // Only the music source is touched: effects test the flag when they start, so one already
  // sounding is left alone here.
  if (eng::AudioSource* music = musicAudioSource.get()) music->setMute(value);
  PrefsUtil::SetBool(STR_MUTE, value);
}

}  // namespace rf
