// The level table: which row a level uses and how many obstacle groups its rings get.
#include <gtest/gtest.h>

#include "game/play/game_play.h"

using rf::GamePlay;
using rf::LevelMessage;

namespace {
LevelMessage Row(int level, float x, float y) {
  LevelMessage m;
  m.level = level;
  m.jianciduiRange = {x, y};
  return m;
}
}  // namespace

TEST(LevelTable, RowIsTheFirstWhoseLevelExceedsTheCurrentOne) {
  const std::vector<LevelMessage> table{Row(1, 0, 0), Row(3, 1, 1), Row(7, 2, 2)};
  struct Case {
    int level, expectedRowLevel;
  } cases[] = {{0, 1}, {1, 3}, {2, 3}, {3, 7}, {6, 7}, {7, 7}, {500, 7}};
  for (const auto& c : cases)
    EXPECT_EQ(GamePlay::RowFor(table, c.level).level, c.expectedRowLevel) << "level " << c.level;
}

TEST(LevelTable, GroupsRunAcrossFiveLevelsAndRoundHalfToEven) {
  const LevelMessage row = Row(100, 1, 3);  // t = 0, .25, .5, .75, 1 -> 1, 1.5, 2, 2.5, 3
  struct Case {
    int level, groups;
  } cases[] = {{0, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 3}, {5, 1}, {9, 3}, {14, 3}};
  for (const auto& c : cases) EXPECT_EQ(GamePlay::GroupsFor(row, c.level), c.groups) << "level " << c.level;
  EXPECT_EQ(GamePlay::GroupsFor(Row(10, 0, 1), 2), 0);  // 0.5 rounds to the even 0
}
