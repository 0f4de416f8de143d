// Row lookup and obstacle-group count of the level table.
#include <cmath>

#include "game/play/game_play.h"

namespace rf {

const LevelMessage& GamePlay::RowFor(const std::vector<LevelMessage>& table, int level) {
  static const LevelMessage kEmpty{};
  if (table.empty()) return kEmpty;
  for (const LevelMessage& row : table)
    if (row.level > level) return row;
  return table.back();
}

int GamePlay::GroupsFor(const LevelMessage& row, int level) {
  const float t = static_cast<float>(((level % 5) + 5) % 5) * 0.25f;
  const float g = row.jianciduiRange.x + (row.jianciduiRange.y - row.jianciduiRange.x) * t;
  return static_cast<int>(std::nearbyint(g));  // default rounding mode: half to even
}

}  // namespace rf
