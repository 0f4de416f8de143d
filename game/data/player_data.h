// The player record as the game uses it: a process-wide singleton over one PlayerDataStore,
// made on first use (which counts the launch) and kept until the process ends.
#pragma once
#include <memory>

#include "game/data/player_data_store.h"

namespace rf {

class PlayerData {
 public:
  // The singleton; the first call loads the record from the store in use.
  static PlayerData& Instance();
  // Drops the singleton so the next Instance() loads afresh, as a new run of the app would.
  static void ResetForTests();

  void AddCoins(int amount);
  // False, and nothing changes, when the balance is below `amount`.
  bool SpendCoins(int amount);

  int GetCoins() const { return store.GetCoins(); }
  int GetBestScore() const { return store.GetBestScore(); }
  void SetBestScore(int value) { store.SetBestScore(value); }
  int GetCurrentLevel() const { return store.GetCurrentLevel(); }
  void SetCurrentLevel(int value) { store.SetCurrentLevel(value); }
  int GetOpenAppCount() const { return store.GetOpenAppCount(); }

  PlayerDataStore store;

 private:
  PlayerData() = default;
  static std::unique_ptr<PlayerData>& instance();
};

}  // namespace rf
