// PlayerDataStore: the record's keys and defaults.
#include "game/data/player_data_store.h"

#include "game/data/prefs_util.h"

namespace rf {

PlayerDataStore::PlayerDataStore()
    : coins(PrefsUtil::GetInt("STR_COINS", 0)),
      bestScore(PrefsUtil::GetInt("STR_SCORE", 0)),
      playGameNum(PrefsUtil::GetInt("STR_PLAY_GAME_NUM", 1)),
      openAppCount(PrefsUtil::GetInt("STR_OPEN_APPLICATION", 1)),
      currentLevel(PrefsUtil::GetInt("CURRENT_LEVEL", 0)),
      showRate(PrefsUtil::GetBool("STR_SHOW_RATE", false)),
      removeAds(PrefsUtil::GetBool("REMOVE_ADS", false)) {
  PrefsUtil::SetInt("STR_OPEN_APPLICATION", openAppCount + 1);
}

void PlayerDataStore::SetCoins(int value) {
  coins = value;
  PrefsUtil::SetInt("STR_COINS", value);
}

void PlayerDataStore::SetBestScore(int value) {
  bestScore = value;
  PrefsUtil::SetInt("STR_SCORE", value);
}

void PlayerDataStore::SetCurrentLevel(int value) {
  currentLevel = value;
  PrefsUtil::SetInt("CURRENT_LEVEL", value);
}

}  // namespace rf
