// The skin collection: 20 skin records, the current skin (persisted as "CURRENT_CAR"), the
// locked skin level wins are unlocking, and the skin lent for one level by the try-on offer.
#pragma once
#include <memory>
#include <vector>

#include "game/data/skin_catalog.h"
#include "game/data/skin_record.h"

namespace eng {
class Random;
}

namespace rf {

class SkinManager {
 public:
  static constexpr int SkinCount = SkinCatalog::kSkinCount;
  static constexpr const char* kCurrentKey = "CURRENT_CAR";

  // The singleton; the first call reads every record from the store in use.
  static SkinManager& Instance();
  static void ResetForTests();

  // Persists `id` as the current skin. Does not check the lock; `id` must be 0..SkinCount-1.
  void SelectSkin(int id);
  // unlockTarget = the locked skin with the lowest id from 1 up, or none (logged).
  void PickUnlockTarget();
  // A locked skin's id drawn uniformly with `random`, or -1 when none is locked.
  int RandomLockedSkinId(eng::Random& random) const;
  // The same with the running world's generator.
  int RandomLockedSkinId() const;

  std::vector<SkinRecord> skins;  // entry i has id i; never resized after creation
  SkinRecord* currentSkin = nullptr;
  SkinRecord* unlockTarget = nullptr;  // none when every skin from 1 up is unlocked
  SkinRecord* tryOnSkin = nullptr;     // lent for the current level; not persisted

 private:
  SkinManager();
  void RepairSpentLocks();
  static std::unique_ptr<SkinManager>& instance();
};

}  // namespace rf
