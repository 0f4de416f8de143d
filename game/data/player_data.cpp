// PlayerData: the singleton and the coin operations.
#include "game/data/player_data.h"

#include <algorithm>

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

void PlayerData::AddCoins(int amount) {
  // In 64 bits: the store holds the sum to its range, which an int sum could pass by wrapping.
  const long long sum = static_cast<long long>(store.GetCoins()) + amount;
  store.SetCoins(static_cast<int>(std::min<long long>(sum, PlayerDataStore::kMaxCoins)));
}

bool PlayerData::SpendCoins(int amount) {
  if (store.GetCoins() < amount) return false;
  store.SetCoins(store.GetCoins() - amount);
  return true;
}

}  // namespace rf
