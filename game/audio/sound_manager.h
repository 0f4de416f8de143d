// Every sound of the game: looping music and short effects loaded by name from "Audio/",
// on one object that survives scene loads, silenced by the persisted "Mute" flag.
#pragma once
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace rf {

class SoundManager : public eng::Component {
 public:
  static constexpr const char* STR_MUTE = "Mute";
  static constexpr const char* ResDir = "Audio/";

  // The manager; when there is none (yet, or it was destroyed) an object "Sound" is made in the
  // running world with the manager and three sources (music, effect, one-shot) and the mute
  // flag is read from the store. nullptr only when no world runs.
  static SoundManager* Instance();
  // Forgets the manager, its sources and the mute flag (the object itself stays with its world).
  static void ResetForTests();

  // Effect that cuts the previous one (the effect source's own clip).
  void PlayAudio(std::string_view name);
  // Effect that overlaps whatever plays (one-shot source).
  void PlayAudio2(std::string_view name);
  // One-shot heard from `position` (world units).
  void PlayAudio(std::string_view name, const glm::vec3& position);
  // Makes `name` the music (the old clip stays when it is missing), then plays it unless muted.
  void PlayBGM(std::string_view name);
  // With a music clip set: stops it when muted, else plays it from its start.
  void PlayBGM();
  void StopBGM();
  void StopBtnSource();
  bool isBGMPlaying() const;

  // The mute flag. Setting it also mutes the music source and persists it under "Mute".
  bool MusicMute() const { return mute; }
  void MusicMute(bool value);

  void onCreate() override;
  void onDestroy() override;

  // The sources, owned by the first live manager's object (empty once it is gone).
  static inline eng::Ref<eng::AudioSource> btnAudioSource;    // effect, each PlayAudio replaces its clip
  static inline eng::Ref<eng::AudioSource> musicAudioSource;  // music, looping
  static inline eng::Ref<eng::AudioSource> btnAudioSource2;   // one-shots that overlap

 private:
  // The clip "Audio/" + name through the resource cache, or nullptr (logged).
  std::shared_ptr<eng::AudioClip> clipFor(std::string_view name);

  static inline eng::Ref<SoundManager> instance_;
  static inline bool mute = false;
  std::string path_;  // reused, so asking for a clip does not allocate once warm
};

}  // namespace rf
