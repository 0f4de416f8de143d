// Resetting every singleton of the game.
#include "game/scenes/game_reset.h"

#include <memory>

#include "engine/storage/memory_store.h"
#include "engine/storage/store.h"
#include "game/audio/sound_manager.h"
#include "game/data/player_data.h"
#include "game/data/skin_manager.h"
#include "game/fx/pool_manager.h"
#include "game/fx/resource_cache.h"
#include "game/play/game_play.h"
#include "game/play/global.h"
#include "game/play/run_stats.h"
#include "game/services/ads_control.h"
#include "game/services/event_record.h"

namespace rf {

void ResetGameState() {
  eng::installStore(std::make_unique<eng::MemoryStore>());
  PlayerData::ResetForTests();
  SkinManager::ResetForTests();
  PoolManager::ResetForTests();
  ResourceCache::ResetForTests();
  SoundManager::ResetForTests();
  Global::ResetForTests();
  AdsControl::ResetForTests();
  EventRecord::ResetForTests();
  RunStats::Reset();
  GamePlay::Instance = nullptr;
}

}  // namespace rf
