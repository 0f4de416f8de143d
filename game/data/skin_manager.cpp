// SkinManager: creation, selection and the choice of locked skins.
#include "game/data/skin_manager.h"

#include <cassert>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/data/prefs_util.h"

namespace rf {

std::unique_ptr<SkinManager>& SkinManager::instance() {
  static std::unique_ptr<SkinManager> s;
  return s;
}

SkinManager& SkinManager::Instance() {
  auto& s = instance();
  if (!s) s.reset(new SkinManager());
  return *s;
}

void SkinManager::ResetForTests() { instance().reset(); }

SkinManager::SkinManager() {
  skins.reserve(SkinCount);
  for (int id = 0; id < SkinCount; ++id) skins.emplace_back(id);
  if (skins[0].IsLocked()) skins[0].SetLocked(false);
  RepairSpentLocks();

  int current = PrefsUtil::GetInt(kCurrentKey, 0);
  if (current < 0 || current >= SkinCount) {
    // A damaged or edited save; the stored key is left alone so nothing is lost by reading it.
    eng::log::warn("skins: stored " + std::string(kCurrentKey) + " " + std::to_string(current) +
                   " is not a skin id (0.." + std::to_string(SkinCount - 1) + "); using skin 0");
    current = 0;
  }
  currentSkin = &skins[static_cast<std::size_t>(current)];
  PickUnlockTarget();
}

// A skin saved locked with no padlock left was earned (its last padlock came off, and the
// game closed before the unlock was stored, or the count ran below zero): it is the player's.
void SkinManager::RepairSpentLocks() {
  for (SkinRecord& s : skins) {
    if (!s.IsLocked() || s.GetLockNum() > 0) continue;
    const int stored = PrefsUtil::GetInt(SkinRecord::LockNumKey(s.GetId()), 0);
    s.SetLocked(false);
    s.SetLockNum(0);
    eng::log::warn("skins: skin " + std::to_string(s.GetId()) + " was saved locked with " + std::to_string(stored) +
                   " padlocks left; unlocked, as earned");
  }
}

void SkinManager::SelectSkin(int id) {
  assert(id >= 0 && id < SkinCount);
  PrefsUtil::SetInt(kCurrentKey, id);
  currentSkin = &skins[static_cast<std::size_t>(id)];
}

void SkinManager::PickUnlockTarget() {
  unlockTarget = nullptr;
  for (int index = SkinCount - 1; index >= 1; --index)
    if (skins[static_cast<std::size_t>(index)].IsLocked()) unlockTarget = &skins[static_cast<std::size_t>(index)];
  if (!unlockTarget) eng::log::info("全部解锁");
}

int SkinManager::RandomLockedSkinId(eng::Random& random) const {
  // Counted, then walked to the drawn one: the same draw as collecting them, without a list.
  int lockedCount = 0;
  for (const SkinRecord& s : skins)
    if (s.IsLocked()) ++lockedCount;
  if (lockedCount == 0) return -1;
  int pick = random.range(0, lockedCount);
  for (const SkinRecord& s : skins)
    if (s.IsLocked() && pick-- == 0) return s.GetId();
  return -1;
}

int SkinManager::RandomLockedSkinId() const {
  if (eng::World* world = eng::World::current()) return RandomLockedSkinId(world->random());
  static eng::Random fallback;  // only outside a running world (tools, early start-up)
  return RandomLockedSkinId(fallback);
}

}  // namespace rf
