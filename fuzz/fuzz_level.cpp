// The level table and scene values (assets/scenes/level.json).
#include "fuzz/fuzz_support.h"
#include "game/scenes/scene_data.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto doc = fuzz::Json(data, size, "level.json");
  if (!doc) return 0;
  std::string error;
  auto v = rf::PlaySceneValues::Parse(*doc, "level.json", &error);
  fuzz::CheckRefusal(v.has_value(), error, "level.json");
  if (!v) return 0;
  // What the level build does with the table: the row of every level, its obstacle groups and
  // the pools reckoned from them, for levels at both ends of the stored range.
  for (int level : {0, 1, 4, 99, 1000000, 99999999}) {
    const rf::LevelMessage& row = rf::GamePlay::RowFor(v->level.levelMessage, level);
    const int groups = rf::GamePlay::GroupsFor(row, level);
    if (groups < 0 || groups > 12 || groups * row.jianciMaxNum > 144) __builtin_trap();
  }
  return 0;
}
