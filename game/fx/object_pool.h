// A named pool of instances of one template, for short-lived effects: hands out an idle
// instance, or makes a new one, destroying the oldest once the pool is full.
#pragma once
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace eng {
class World;
}

namespace rf {

struct ObjectPool {
  std::string Name;    // the name callers ask for
  std::string Prefab;  // the template instantiated (a name registered with World::registerPrefab)
  int MaxCount = 20;   // most instances kept
  std::vector<eng::Ref<eng::GameObject>> PrefabList;  // every instance made, oldest first

  // The first inactive instance, left inactive. When all are in use: at MaxCount the oldest
  // (active or not) is destroyed and dropped; then a new instance of Prefab is made at the root
  // of the running world, placed as the template places it. nullptr when the template is
  // unknown (logged by the world).
  eng::GameObject* Get();
  // Deactivates `instance` if this pool made it; otherwise nothing.
  void Release(eng::GameObject* instance);
  bool Contains(const eng::GameObject* instance) const;
  // Forgets every instance without destroying it (they belong to the scene being unloaded).
  void Reset();
  // Level build: makes room for MaxCount instances and has the world build them ahead in the
  // template's pool (one or two more for the frame an evicted one is still going back), so
  // Get() and the eviction never build nor free an object while the level runs.
  void Prepare(eng::World& world);

 private:
  void dropDead();
};

}  // namespace rf
