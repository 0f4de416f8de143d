// One ball skin's persisted state: locked or not, and the padlocks left on its cage.
#pragma once
#include <string>

namespace rf {

class SkinRecord {
 public:
  // Reads "STR_LOCKED<id>" (default true) and "STR_LOCKED_NUM<id>" (default 3).
  explicit SkinRecord(int id);

  int GetId() const { return id; }
  bool IsLocked() const { return locked; }
  // Normal levels still to finish through the goal ring's lock button before it unlocks.
  int GetLockNum() const { return lockNum; }
  void SetLocked(bool value);
  void SetLockNum(int value);
  // One padlock off (a lock button pressed on the goal ring); the last one unlocks the skin in
  // the same step, so no close of the game can leave it locked with none left. The count left.
  int TakeLock();

  static std::string LockedKey(int id) { return "STR_LOCKED" + std::to_string(id); }
  static std::string LockNumKey(int id) { return "STR_LOCKED_NUM" + std::to_string(id); }

 private:
  int id;
  bool locked = true;
  int lockNum = 3;
};

}  // namespace rf
