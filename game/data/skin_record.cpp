// SkinRecord: the lock keys of one skin.
#include "game/data/skin_record.h"

#include "game/data/prefs_util.h"

namespace rf {

SkinRecord::SkinRecord(int id_)
    : id(id_), locked(PrefsUtil::GetBool(LockedKey(id_), true)), lockNum(PrefsUtil::GetInt(LockNumKey(id_), 3, 0, 3)) {}

void SkinRecord::SetLocked(bool value) {
  locked = value;
  PrefsUtil::SetBool(LockedKey(id), value);
}

void SkinRecord::SetLockNum(int value) {
  lockNum = value;
  PrefsUtil::SetInt(LockNumKey(id), value);
}

int SkinRecord::TakeLock() {
  const int left = lockNum > 1 ? lockNum - 1 : 0;
  if (left == 0) SetLocked(false);  // first: a close between the two writes leaves it unlocked
  SetLockNum(left);
  return left;
}

}  // namespace rf
