// Every pool by name, built once from the pool list resource; a process-wide singleton.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/fx/object_pool.h"

namespace rf {

class PoolManager {
 public:
  // The singleton. Made on first use; when start-up has not loaded it, the first call loads
  // "pool" and a failure is logged (the manager then has no pools).
  static PoolManager& Instance();
  // Start-up: (re)builds the singleton from the resource `path`. False, with `*error` naming
  // the file and the fault (a duplicate Name among them), leaving no pools. The caller treats
  // this as fatal.
  static bool Load(std::string* error, const std::string& path = "pool");
  static void ResetForTests();

  // An instance from the pool `name`, or nullptr ("没有这个 <name> 池子！" logged when unknown).
  eng::GameObject* Get(std::string_view name);
  // Back to the first pool holding it; nothing for null, destroyed or foreign objects.
  void Release(eng::GameObject* instance);
  // Empties every pool's list; called when a play scene starts, the previous scene's instances gone.
  void ResetAll();
  // Level build: every pool but those `skip` rejects is filled ahead (ObjectPool::Prepare).
  void PrepareAll(eng::World& world, bool (*skip)(std::string_view name) = nullptr);
  // Level build: the pool `name`, when there is one.
  void Prepare(eng::World& world, std::string_view name);

  // The pool named `name`, or nullptr.
  ObjectPool* Find(std::string_view name);
  bool Has(std::string_view name) const { return index_.count(name) != 0; }
  const std::vector<ObjectPool>& pools() const { return pools_; }

 private:
  PoolManager() = default;
  static std::unique_ptr<PoolManager>& instance();

  std::vector<ObjectPool> pools_;                          // in list order
  std::map<std::string, std::size_t, std::less<>> index_;  // name -> position in pools_
};

}  // namespace rf
