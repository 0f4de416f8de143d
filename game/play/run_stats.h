// What happened in this run of the app, for the headless summary and the bot: levels won,
// reward levels, deaths, revives, replays. Not stored.
#pragma once
#include <functional>

namespace rf {

struct LevelResult {
  int level = 0;  // 1-based number of the level just played
  bool reward = false;
  int score = 0;
  int deaths = 0;     // deaths in this level
  bool saved = true;  // the win is in the save file; false while saving fails (disk full, say)
};

struct RunStats {
  static inline int levelsWon = 0;  // normal levels
  static inline int rewardLevels = 0;
  static inline int deaths = 0;
  static inline int revives = 0;
  static inline int replays = 0;
  static inline int deathsThisLevel = 0;
  static inline std::function<void(const LevelResult&)> onLevelEnd;

  static void Reset() {
    levelsWon = rewardLevels = deaths = revives = replays = deathsThisLevel = 0;
    onLevelEnd = nullptr;
  }
};

}  // namespace rf
