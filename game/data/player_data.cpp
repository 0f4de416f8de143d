// PlayerData: the singleton and the coin operations.
#include "game/data/player_data.h"

namespace rf {

std::unique_ptr<PlayerData>& PlayerData::instance() {
  static std::unique_ptr<PlayerData> s;
  return s;
}

PlayerData& PlayerData::Instance() {
  auto& s = instance();
  if (!s) s.reset(new PlayerData());
  return *s;
}

void PlayerData::ResetForTests() { instance().reset(); }

void PlayerData::AddCoins(int amount) { store.SetCoins(store.GetCoins() + amount); }

bool PlayerData::SpendCoins(int amount) {
  if (store.GetCoins() < amount) return false;
  store.SetCoins(store.GetCoins() - amount);
  return true;
}

}  // namespace rf
