// The list of the game's process-wide objects and how each goes back to its start.
#include "game/scenes/game_reset.h"

#include "game/audio/sound_manager.h"
#include "game/audio/synthesised_sounds.h"
#include "game/ball/touch_rotate.h"
#include "game/data/player_data.h"
#include "game/data/skin_catalog.h"
#include "game/data/skin_manager.h"
#include "game/fx/pool_manager.h"
#include "game/fx/resource_cache.h"
#include "game/play/game_play.h"
#include "game/play/global.h"
#include "game/play/run_stats.h"
#include "game/services/ad_config.h"
#include "game/services/admob_ads.h"
#include "game/services/ads_control.h"
#include "game/services/consent_admob.h"
#include "game/services/consent_ui.h"
#include "game/services/event_record.h"
#include "game/services/hide_game_object.h"
#include "game/services/logw.h"
#include "game/tower/color_set_library.h"
#include "game/ui/game_view.h"
#include "game/ui/sign.h"

// Kept across a reset on purpose (each a cache of something that does not change in a
// process, or data the next load replaces whole):
//   palette.cpp:m, palette.cpp:cache      materials, made once per colour
//   skin_pictures.cpp:ids                 the skins' pictures, drawn once
//   ui_icons.cpp:ids                      the icons, drawn once
//   layers.cpp:done                       the layers' names, the same in every world
//   logw.cpp:area                         the log overlay's rectangle
//   skin_manager.cpp:fallback             draws outside a running world (tools, start-up)
//   scene_data.cpp:values                 replaced by every LoadGameData
//   ball_templates.cpp:g_ballNames        replaced by every LoadGameData
//   ring_templates.cpp:g_ringNames        replaced by every LoadGameData
//   deep_ring_parts.cpp:parts             deep rings' sorted parts, kept by the meshes they are made of

namespace rf {

void ResetGameState() {
  // Services first: their holders point at objects of the data layer's world.
  AdsControl::ResetForTests();    // AdsControl::Instance, AdsControl::appPkg, AdsControl::appKey
  EventRecord::ResetForTests();   // EventRecord::Instance, EventRecord::appKey, EventRecord::uniqueUserId,
                                  // EventRecord::eventCodes
  ConsentAdmob::ResetForTests();  // ConsentAdmob::isLocationInEea, ConsentAdmob::isShowNonPersonalizedAdRequests,
                                  // ConsentAdmob::adMobEUConsent, ConsentAdmob::consentAdmob
  AdmobAds::ResetForTests();      // AdmobAds::Instance, AdmobAds::jo, AdmobAds::jc
  Logw::ResetForTests();          // Logw::logstr, Logw::enabled
  AdConfig::ResetForTests();      // AdConfig::privacyPolicyUrl, AdConfig::publisherId
  ConsentUI::consentUI = nullptr;
  HideGameObject::Instance = nullptr;

  GamePlay::Instance = nullptr;
  TouchRotate::Instance = nullptr;
  Global::ResetForTests();    // Global::Instacne, Global::showTryOn, Global::score, Global::levelNum,
                              // Global::canShowSign
  RunStats::Reset();          // RunStats::levelsWon, RunStats::rewardLevels, RunStats::deaths, RunStats::revives,
                              // RunStats::replays, RunStats::deathsThisLevel, RunStats::onLevelEnd
  Sign::ResetClock();         // Sign::Now
  GameView::ResetQuitHook();  // GameView::quitApplication

  SoundManager::ResetForTests();       // SoundManager::btnAudioSource, SoundManager::musicAudioSource,
                                       // SoundManager::btnAudioSource2, SoundManager::instance_, SoundManager::mute
  SynthesisedSounds::ResetForTests();  // synthesised_sounds.cpp:s
  PoolManager::ResetForTests();        // pool_manager.cpp:s
  ResourceCache::ResetForTests();      // resource_cache.cpp:s
  PlayerData::ResetForTests();         // player_data.cpp:s
  SkinManager::ResetForTests();        // skin_manager.cpp:s
  SkinCatalog::ResetForTests();        // skin_catalog.cpp:s
  ColorSetLibrary::ResetForTests();    // color_set_library.cpp:s
}

}  // namespace rf
