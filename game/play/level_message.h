// One row of the difficulty table: what rings of levels below `level` may carry.
#pragma once
#include <glm/glm.hpp>

namespace rf {

struct LevelMessage {
  int level = 0;                   // the row applies to 0-based levels below this
  glm::vec2 jianciduiRange{0, 0};  // obstacle groups per ring, first..last level of the row
  int jianciMaxNum = 1;            // largest obstacle group
  bool yidongjianci = false;       // rotating obstacles allowed
  bool wall = false;               // walls allowed
  bool yidongwall = false;         // rotating walls allowed
  bool locked = false;             // locks allowed
};

}  // namespace rf
