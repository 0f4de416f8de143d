// ObjectPool: reuse, growth and the oldest-first eviction.
#include "game/fx/object_pool.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace rf {

void ObjectPool::dropDead() {
  // Instances destroyed behind the pool's back (their scene went without a reset) are no
  // longer the pool's to hand out or count.
  PrefabList.erase(std::remove_if(PrefabList.begin(), PrefabList.end(),
                                  [](const eng::Ref<eng::GameObject>& r) { return !r || r->destroying(); }),
                   PrefabList.end());
}

eng::GameObject* ObjectPool::Get() {
  dropDead();
  for (const auto& r : PrefabList)
    if (!r->activeSelf()) return r.get();

  if (static_cast<int>(PrefabList.size()) >= MaxCount && !PrefabList.empty()) {
    eng::GameObject* oldest = PrefabList.front().get();
    oldest->world().destroy(oldest);
    PrefabList.erase(PrefabList.begin());
  }
  eng::World* world = eng::World::current();
  if (!world) {
    eng::log::error("pool \"" + Name + "\": no running world to make \"" + Prefab + "\" in");
    return nullptr;
  }
  eng::GameObject* made = world->instantiate(Prefab, nullptr);
  if (!made) return nullptr;
  if (PrefabList.capacity() < static_cast<std::size_t>(std::max(MaxCount, 1)))
    PrefabList.reserve(static_cast<std::size_t>(std::max(MaxCount, 1)));
  PrefabList.emplace_back(made);
  return made;
}

void ObjectPool::Release(eng::GameObject* instance) {
  if (Contains(instance)) instance->setActive(false);
}

bool ObjectPool::Contains(const eng::GameObject* instance) const {
  if (!instance) return false;
  return std::any_of(PrefabList.begin(), PrefabList.end(),
                     [instance](const eng::Ref<eng::GameObject>& r) { return r.get() == instance; });
}

void ObjectPool::Reset() { PrefabList.clear(); }

void ObjectPool::Prepare(eng::World& world) {
  constexpr std::size_t kGoingBack = 2;
  const auto count = static_cast<std::size_t>(std::max(MaxCount, 1));
  if (PrefabList.capacity() < count) PrefabList.reserve(count);
  const std::size_t have = PrefabList.size();  // those made already stay out of the world's pool
  world.keepPoolAcrossScenes(Prefab);          // built once for the process, not once a level
  world.fillPool(Prefab, count > have ? count - have + kGoingBack : kGoingBack);
}

}  // namespace rf
