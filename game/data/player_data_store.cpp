// PlayerDataStore: the record's keys and defaults.
#include "game/data/player_data_store.h"

#include <algorithm>

#include "game/data/prefs_util.h"

namespace rf {

namespace {
int Held(int value, int min, int max) { return value < min ? min : value > max ? max : value; }
}  // namespace

PlayerDataStore::PlayerDataStore()
    : coins(PrefsUtil::GetInt("STR_COINS", 0, 0, kMaxCoins)),
      bestScore(PrefsUtil::GetInt("STR_SCORE", 0, 0, kMaxScore)),
      playGameNum(PrefsUtil::GetInt("STR_PLAY_GAME_NUM", 1, 0, kMaxCount)),
      openAppCount(PrefsUtil::GetInt("STR_OPEN_APPLICATION", 1, 1, kMaxCount)),
      currentLevel(PrefsUtil::GetInt("CURRENT_LEVEL", 0, 0, kMaxLevel)),
      showRate(PrefsUtil::GetBool("STR_SHOW_RATE", false)),
      removeAds(PrefsUtil::GetBool("REMOVE_ADS", false)) {
  // Held at the top once there: a counter that wrapped would read as a first launch.
  PrefsUtil::SetInt("STR_OPEN_APPLICATION", std::min(openAppCount, kMaxCount - 1) + 1);
}

void PlayerDataStore::SetCoins(int value) {
  coins = Held(value, 0, kMaxCoins);
  PrefsUtil::SetInt("STR_COINS", coins);
}

void PlayerDataStore::SetBestScore(int value) {
  bestScore = Held(value, 0, kMaxScore);
  PrefsUtil::SetInt("STR_SCORE", bestScore);
}

void PlayerDataStore::SetCurrentLevel(int value) {
  currentLevel = Held(value, 0, kMaxLevel);
  PrefsUtil::SetInt("CURRENT_LEVEL", currentLevel);
}

}  // namespace rf
