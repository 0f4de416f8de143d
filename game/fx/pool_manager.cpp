// PoolManager: loading the pool list and routing by name.
#include "game/fx/pool_manager.h"

#include "engine/core/log.h"
#include "game/fx/object_pool_list.h"

namespace rf {

// The one place the singleton lives. It is handed out by reference so that Load and ResetForTests
// can replace or clear the pointer itself.
std::unique_ptr<PoolManager>& PoolManager::instance() {
  static std::unique_ptr<PoolManager> s;
  return s;
}

PoolManager& PoolManager::Instance() {
  auto& s = instance();
  if (!s) {
    std::string error;
    // Load puts a new manager in `s` before it reads the resource, so the dereference below holds
    // even after a failure. Later calls find that empty manager and do not try again.
    if (!Load(&error)) eng::log::error("pools: " + error);
  }
  return *s;
}

bool PoolManager::Load(std::string* error, const std::string& path) {
  auto& s = instance();
  // Any earlier manager is destroyed here, and references to it or ObjectPool pointers from Find
  // go with it.
  s.reset(new PoolManager());
  auto list = ObjectPoolList::Load(path, error);
  if (!list) return false;
  // The list was checked whole, so the dictionary is never half-built.
  for (ObjectPool& pool : list->PoolList) {
    // The size before push_back is the position the pool is about to take, 0 for the first. The
    // name is copied into the index before the pool is moved from.
    s->index_.emplace(pool.Name, s->pools_.size());
    s->pools_.push_back(std::move(pool));
  }
  return true;
}

void PoolManager::ResetForTests() { instance().reset(); }

ObjectPool* PoolManager::Find(std::string_view name) {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &pools_[it->second];
}

eng::GameObject* PoolManager::Get(std::string_view name) {
  if (ObjectPool* pool = Find(name)) return pool->Get();
  eng::log::error("没有这个 " + std::string(name) + " 池子！");
  return nullptr;
}

void PoolManager::Release(eng::GameObject* instance) {
  if (!instance || instance->destroying()) return;
  for (ObjectPool& pool : pools_)
    if (pool.Contains(instance)) {
      pool.Release(instance);
      return;
    }
}

void PoolManager::ResetAll() {
  for (ObjectPool& pool : pools_) pool.Reset();
}

void PoolManager::PrepareAll(eng::World& world, bool (*skip)(std::string_view name)) {
  for (ObjectPool& pool : pools_)
    if (!skip || !skip(pool.Name)) pool.Prepare(world);
}

void PoolManager::Prepare(eng::World& world, std::string_view name) {
  if (ObjectPool* pool = Find(name)) pool->Prepare(world);
}

}  // namespace rf
