// The player record: coins, best score, level reached, launch number and a few flags, loaded
// once from the key-value store and written through on every change.
#pragma once
#include <cstdint>

namespace rf {

class PlayerDataStore {
 public:
  // What each value may hold, as read and as written: far beyond any real play, and far enough
  // below 2^31 that the game's own sums (a level plus two, a day's coins) cannot overflow.
  static constexpr int kMaxCoins = 1'000'000'000;
  static constexpr int kMaxScore = 1'000'000'000;
  static constexpr int kMaxLevel = 100'000'000;
  static constexpr int kMaxCount = 2'000'000'000;  // launches, games played

  // Loads every value, then counts this launch ("STR_OPEN_APPLICATION" = loaded value + 1;
  // the field keeps the loaded value).
  PlayerDataStore();

  int GetCoins() const { return coins; }
  void SetCoins(int value);
  int GetBestScore() const { return bestScore; }
  // Does not compare: the caller decides whether the new value is a best.
  void SetBestScore(int value);
  // 0-based index of the next normal level.
  int GetCurrentLevel() const { return currentLevel; }
  void SetCurrentLevel(int value);
  // Launch number of this run of the app (1 on the very first launch).
  int GetOpenAppCount() const { return openAppCount; }

  // Loaded with the record; the game never reads or writes them afterwards.
  int GetPlayGameNum() const { return playGameNum; }
  bool GetShowRate() const { return showRate; }
  bool GetRemoveAds() const { return removeAds; }

 private:
  std::int32_t coins = 0;
  std::int32_t bestScore = 0;
  std::int32_t playGameNum = 1;
  std::int32_t openAppCount = 1;
  std::int32_t currentLevel = 0;
  bool showRate = false;
  bool removeAds = false;
};

}  // namespace rf
