// The world and its frame: messages, input, fixed steps, updates, scheduler, destruction,
// scene loads.
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/life_token.h"
#include "engine/core/log.h"

namespace eng {
namespace {
World* g_current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

World::World() : previousCurrent_(g_current) {
  g_current = this;
  objects_.reserve(1024);
  updates_.reserve(512);
  fixedUpdates_.reserve(64);
  startQueue_.reserve(512);
  startLate_.reserve(64);
  startBehind_.reserve(64);
  pendingDestroy_.reserve(256);
  destroyBatch_.reserve(256);
  freeing_.reserve(256);
  pendingComponentDestroy_.reserve(16);
  componentBatch_.reserve(16);
  nested_.reserve(64);
  for (std::vector<Message>* queue : {&messages_, &deliveringMessages_}) {
    queue->resize(8);
    for (Message& m : *queue) {
      m.object.reserve(32);
      m.method.reserve(32);
      m.text.reserve(32);
    }
  }
}

World::~World() {
  destroyAll();
  systems_.clear();
  if (g_current == this) g_current = previousCurrent_;
}

World* World::current() { return g_current; }

void World::rememberSystem(const char* name, System* system) {
  for (SystemSlot& s : systemSlots_)
    if (s.name == name) {
      s.system = system;  // a second system of one type takes the first one's place, as in the index
      return;
    }
  systemSlots_.push_back({name, system});
}

GameObject& World::createObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& o = *objects_.back();
  o.slot_ = objects_.size() - 1;
  if (parent) o.transform().setParent(parent, false);
  return o;
}

void World::destroy(GameObject* object) {
  if (!object || object->destroying_) return;
  if (object->pool_ && goesBack(*object->pool_)) {
    markForRecycle(*object);
    return;
  }
  if (object->away_ && object->member_ && goesBack(*object->member_)) {
    object->destroying_ = true;
    object->recycling_ = true;
    pendingReturn_.push_back(object);
    return;
  }
  object->destroying_ = true;
  pendingDestroy_.push_back(object);
  for (Transform* c : object->transform().children()) destroy(&c->gameObject());
}

void World::destroy(Component* component) {
  if (!component || component->destroyed_) return;
  pendingComponentDestroy_.push_back(component);
}

void World::dontDestroyOnLoad(GameObject& object) {
  if (object.transform().parent()) {
    log::warn("dontDestroyOnLoad: only root objects can persist: " + object.name());
    return;
  }
  object.persistent_ = true;
}

GameObject* World::find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o && !o->destroying_ && o->name() == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

void World::registerPrefab(const std::string& name, PrefabFactory factory, PrefabReset reset) {
  PrefabEntry& p = prefabs_[name];
  p.factory = std::move(factory);
  p.reset = std::move(reset);
}
bool World::hasPrefab(const std::string& name) const { return prefabs_.count(name) != 0; }

GameObject* World::instantiate(const std::string& name, Transform* parent) {
  auto it = prefabs_.find(name);
  if (it == prefabs_.end()) {
    log::error("no template named \"" + name + "\"");
    return nullptr;
  }
  PrefabEntry& p = it->second;
  if (p.pooling && !unloading_) {
    PooledInstance* instance = nullptr;
    if (!p.waiting.empty()) {
      instance = p.waiting.back();
      p.waiting.pop_back();
    } else {
      instance = buildPooled(name, p);  // the pool grows to what the level needs at most
    }
    if (instance) return handOut(p, *instance, parent);
  }
  return p.factory(*this, parent);
}

// ---- Template pools ----

GameObject& World::poolHolder() {
  if (!poolHolder_) {
    poolHolder_ = &createObject("[pool]");
    poolHolder_->setActive(false);
  }
  return *poolHolder_;
}

namespace {
std::size_t subtreeSize(const Transform& t) {
  std::size_t n = 1;
  for (const Transform* c : t.children()) n += subtreeSize(*c);
  return n;
}

void snapshot(GameObject& o, int parent, PooledInstance& into) {
  const Transform& t = o.transform();
  into.nodes.push_back({&o, parent, t.localPosition(), t.localRotation(), t.localScale(), o.activeSelf(), o.layer(),
                        o.tag(), o.components().size()});
  const int self = static_cast<int>(into.nodes.size()) - 1;
  for (Transform* c : t.children()) snapshot(c->gameObject(), self, into);
}

}  // namespace

PooledInstance* World::buildPooled(const std::string& name, PrefabEntry& p) {
  Transform& holder = poolHolder().transform();
  GameObject* root = p.factory(*this, &holder);
  if (!root) return nullptr;
  if (root->transform().parent() != &holder) {
    log::error("template \"" + name + "\" ignores the parent it is given; it cannot be pooled");
    p.pooling = false;
    destroy(root);
    return nullptr;
  }
  auto instance = std::make_unique<PooledInstance>();
  instance->prefab = &p;
  instance->root = root;
  // Each list made once at its size: a fresh process's first level pools some 300 instances.
  instance->nodes.reserve(subtreeSize(root->transform()));
  snapshot(*root, -1, *instance);
  std::size_t components = 0;
  for (const auto& n : instance->nodes) components += n.object->components_.size();
  instance->parts.reserve(components);
  // Components are started in creation order.
  for (const auto& n : instance->nodes)
    for (const auto& c : n.object->components_)
      if (!c->destroyed_) instance->parts.push_back({c.get(), c->enabled_, c->updating_});
  std::sort(instance->parts.begin(), instance->parts.end(),
            [](const PooledInstance::Part& a, const PooledInstance::Part& b) {
              return a.component->startKey_ < b.component->startKey_;
            });
  for (const auto& part : instance->parts) part.component->onPooled();
  root->pool_ = instance.get();
  for (std::size_t i = 0; i < instance->nodes.size(); ++i) {
    instance->nodes[i].object->member_ = instance.get();
    instance->nodes[i].object->memberIndex_ = i;
  }
  if (walk_.capacity() < instance->nodes.size()) walk_.reserve(instance->nodes.size() * 2);
  pooledTokens_ += instance->nodes.size() + instance->parts.size();
  ++pooledInstances_;
  holder.reserveChildren(pooledInstances_);
  // Room to send everything pooled back in one frame, objects that were away included.
  if (pendingRecycle_.capacity() < pooledInstances_) {
    pendingRecycle_.reserve(pooledInstances_ * 2);
    recycleBatch_.reserve(pooledInstances_ * 2);
  }
  if (pendingReturn_.capacity() < pooledTokens_) {
    pendingReturn_.reserve(pooledTokens_ * 2);
    returnBatch_.reserve(pooledTokens_ * 2);
  }
  reserveLifeTokens(pooledTokens_);
  p.instances.push_back(std::move(instance));
  // Doubled, not one more at each instance: each step copied the list.
  if (p.waiting.capacity() < p.instances.size()) p.waiting.reserve(p.instances.size() * 2);
  return p.instances.back().get();
}

std::size_t World::fillPool(const std::string& name, std::size_t waiting) {
  auto it = prefabs_.find(name);
  if (it == prefabs_.end()) {
    log::error("no template named \"" + name + "\" to pool");
    return 0;
  }
  PrefabEntry& p = it->second;
  p.pooling = true;
  while (p.waiting.size() < waiting && p.pooling) {
    PooledInstance* instance = buildPooled(name, p);
    if (!instance) break;
    instance->waiting = true;
    p.waiting.push_back(instance);
  }
  // Each instance can go back once before any old handle lets go of its tokens.
  reserveLifeTokens(pooledTokens_);
  pendingRecycle_.reserve(pooledInstances_);
  recycleBatch_.reserve(pooledInstances_);
  return p.waiting.size();
}

std::size_t World::poolWaiting(const std::string& name) const {
  auto it = prefabs_.find(name);
  return it == prefabs_.end() ? 0 : it->second.waiting.size();
}

std::size_t World::poolSize(const std::string& name) const {
  auto it = prefabs_.find(name);
  return it == prefabs_.end() ? 0 : it->second.instances.size();
}

GameObject* World::instantiateIdle(const std::string& name) {
  auto it = prefabs_.find(name);
  if (it == prefabs_.end()) {
    log::error("no template named \"" + name + "\"");
    return nullptr;
  }
  // Built under the inactive holder, so no component is enabled before the object is used.
  GameObject* o = it->second.factory(*this, &poolHolder().transform());
  if (!o) return nullptr;
  o->setActive(false);
  o->transform().setParent(nullptr, false);
  return o;
}

GameObject* World::handOut(PrefabEntry& p, PooledInstance& instance, Transform* parent) {
  instance.waiting = false;
  GameObject& root = *instance.root;
  if (instance.used) {
    for (const auto& part : instance.parts) part.component->onReuse();
    if (p.reset) p.reset(root);
  }
  instance.used = true;
  // Started after everything that waits now, as if just built.
  for (const auto& part : instance.parts) {
    part.component->startKey_ = nextStartKey_++;
    part.component->startQueued_ = false;  // an older entry in the queue no longer counts
  }
  root.transform().setParent(parent, false);  // wakes it: onEnable as when it was built
  return &root;
}

void World::markForRecycle(GameObject& root) {
  bool brokenOff = false;
  walk_.clear();
  walk_.push_back(&root);
  nested_.clear();
  for (std::size_t i = 0; i < walk_.size(); ++i) {
    GameObject& o = *walk_[i];
    if (o.destroying_) {
      brokenOff = true;  // already freed on its own: the tree cannot go back whole
    } else {
      o.destroying_ = true;
      o.recycling_ = true;
    }
    for (Transform* c : o.transform().children()) {
      // Another pooled instance hung on this one goes its own way (back to its pool or freed).
      if (c->gameObject().pool_)
        nested_.push_back(&c->gameObject());
      else
        walk_.push_back(&c->gameObject());
    }
  }
  if (brokenOff)
    destroyRecycling(root);
  else
    pendingRecycle_.push_back(&root);
  if (nested_.empty()) return;
  // destroy() walks again with the same scratch lists.
  std::vector<GameObject*> nested;
  nested.swap(nested_);
  for (GameObject* o : nested) destroy(o);
  nested.clear();
  if (nested_.capacity() < nested.capacity()) nested_.swap(nested);
}

// Frees a tree marked for recycling after all, as a plain destroy would.
void World::destroyRecycling(GameObject& root) {
  if (root.pool_) root.pool_->broken = true;
  walk_.clear();
  walk_.push_back(&root);
  for (std::size_t i = 0; i < walk_.size(); ++i) {
    GameObject& o = *walk_[i];
    if (o.recycling_) {
      o.recycling_ = false;
      pendingDestroy_.push_back(&o);
    }
    for (Transform* c : o.transform().children())
      if (!c->gameObject().pool_) walk_.push_back(&c->gameObject());
  }
}

std::size_t World::presentNodes(const PooledInstance& instance) {
  // Each object in the tree one of the instance's, under the parent it was built under, with
  // the components it was built with; those of the instance not in the tree are counted away.
  std::size_t at = 0;
  bool same = true;
  auto visit = [&](auto& self, GameObject& o) -> void {
    if (!same) return;
    const bool mine =
        o.member_ == &instance && o.memberIndex_ < instance.nodes.size() && instance.nodes[o.memberIndex_].object == &o;
    if (!mine || instance.nodes[o.memberIndex_].components != o.components_.size() || !o.recycling_) {
      same = false;
      return;
    }
    const int parent = instance.nodes[o.memberIndex_].parent;
    if (&o != instance.root &&
        (parent < 0 ||
         o.transform().parent() != &instance.nodes[static_cast<std::size_t>(parent)].object->transform())) {
      same = false;
      return;
    }
    for (const auto& c : o.components_)
      if (c->destroyed_) same = false;
    ++at;
    for (Transform* c : o.transform().children())
      if (!c->gameObject().pool_) self(self, c->gameObject());  // a pooled instance hung on it
  };
  visit(visit, *instance.root);
  return same ? at : static_cast<std::size_t>(-1);
}

// Whether an object of an instance's tree found elsewhere can follow it back later: alive,
// unchanged, and built without children of its own (a loose piece).
bool World::canFollow(const PooledInstance& instance, std::size_t i) const {
  const PooledInstance::Node& n = instance.nodes[i];
  if (!n.object || n.object->destroying_ || n.object->transform().childCount() != 0) return false;
  if (i + 1 < instance.nodes.size() && instance.nodes[i + 1].parent == static_cast<int>(i)) return false;
  if (n.object->components_.size() != n.components) return false;
  for (const auto& c : n.object->components_)
    if (c->destroyed_) return false;
  return true;
}

void World::restoreNode(const PooledInstance::Node& n) {
  GameObject& o = *n.object;
  scheduler_.cancelOwnedBy(&o);
  o.life_ = makeLifeToken();  // handles to this use read empty from now on
  o.destroying_ = false;
  o.recycling_ = false;
  Transform& t = o.transform();
  t.localPosition_ = n.position;
  t.localRotation_ = n.rotation;
  t.localScale_ = n.scale;
  t.localChanged();
  o.layer_ = n.layer;
  if (o.tag_ != n.tag) o.tag_ = n.tag;
}

// Out of the update lists as the next walk passes them: they no longer count as started.
void World::restoreParts(const PooledInstance& instance, const GameObject* only) {
  for (const auto& part : instance.parts) {
    Component& c = *part.component;
    if (only ? c.owner_ != only : c.owner_->away_) continue;
    c.life_ = makeLifeToken();
    c.started_ = false;
    c.enabled_ = part.enabled;
    c.updating_ = part.updating;
  }
}

// Children in the order they were built, which is the order they are drawn and hit in: a
// popup brought to the front in one use is back in its place for the next.
void World::restoreOrder(const PooledInstance& instance) {
  bool built = true;
  for (const auto& n : instance.nodes) {
    std::size_t last = 0;
    for (const Transform* c : n.object->transform().children()) {
      const GameObject& o = c->gameObject();
      if (o.member_ != &instance) continue;  // a pooled instance hung on it goes its own way
      built = built && o.memberIndex_ > last;
      last = o.memberIndex_;
    }
    if (!built) break;
  }
  if (built) return;
  for (std::size_t i = 1; i < instance.nodes.size(); ++i)
    if (!instance.nodes[i].object->away_) instance.nodes[i].object->transform().setAsLastSibling();
}

void World::recycle(GameObject& root) {
  PooledInstance* instance = root.pool_;
  // A waiting instance destroyed through a stale pointer is freed: it is no one's to hand out.
  const bool usable = instance && goesBack(*instance) && !instance->waiting && instance->away == 0 &&
                      !instance->broken && poolHolder_ && !poolHolder_->destroying_ && instance->prefab->pooling;
  const std::size_t present = usable ? presentNodes(*instance) : static_cast<std::size_t>(-1);
  bool whole = present != static_cast<std::size_t>(-1);
  for (std::size_t i = 0; whole && i < instance->nodes.size(); ++i)
    if (!instance->nodes[i].object->recycling_) whole = canFollow(*instance, i);
  if (!whole) {
    if (instance) instance->broken = true;  // what of it is elsewhere is freed when destroyed
    destroyRecycling(root);
    return;
  }
  // As a destroy would: components hear onDisable while the tree still reads as going.
  root.transform().setParent(&poolHolder_->transform(), false);
  for (const auto& n : instance->nodes) {
    if (!n.object->recycling_) {
      n.object->away_ = true;  // still at work elsewhere; follows when destroyed
      continue;
    }
    restoreNode(n);
  }
  restoreOrder(*instance);
  // Active flags last: under the inactive holder no hook runs.
  for (const auto& n : instance->nodes)
    if (!n.object->away_) n.object->setActive(n.active);
  restoreParts(*instance, nullptr);
  instance->away = instance->nodes.size() - present;
  if (instance->away > 0) return;
  instance->waiting = true;
  instance->prefab->waiting.push_back(instance);
}

void World::returnAway(GameObject& o) {
  PooledInstance& in = *o.member_;
  o.away_ = false;
  const PooledInstance::Node& n = in.nodes[o.memberIndex_];
  bool same = !in.broken && poolHolder_ && !poolHolder_->destroying_ && n.parent >= 0 &&
              o.transform().childCount() == 0 && o.components_.size() == n.components;
  for (const auto& c : o.components_)
    if (c->destroyed_) same = false;
  if (!same) {
    o.recycling_ = false;
    pendingDestroy_.push_back(&o);
    breakInstance(in);
    return;
  }
  o.transform().setParent(&in.nodes[static_cast<std::size_t>(n.parent)].object->transform(), false);
  restoreNode(n);
  o.setActive(n.active);
  restoreParts(in, &o);
  if (--in.away > 0) return;
  // The tree as built, children in their order, before it is handed out again.
  for (std::size_t i = 1; i < in.nodes.size(); ++i) in.nodes[i].object->transform().setAsLastSibling();
  in.waiting = true;
  in.prefab->waiting.push_back(&in);
}

// An instance that lost an object for good: freed with whatever of it is still waiting.
void World::breakInstance(PooledInstance& instance) {
  instance.broken = true;
  if (instance.away > 0 && !instance.root->destroying_) {
    instance.away = 0;
    destroy(instance.root);  // back through recycle, which frees a broken instance
  }
}

void World::dropInstance(PooledInstance& instance) {
  PrefabEntry& p = *instance.prefab;
  instance.root->pool_ = nullptr;
  for (const auto& n : instance.nodes)
    if (n.object) {
      n.object->member_ = nullptr;
      n.object->away_ = false;
    }
  if (instance.waiting) p.waiting.erase(std::remove(p.waiting.begin(), p.waiting.end(), &instance), p.waiting.end());
  pooledTokens_ -= std::min(pooledTokens_, instance.nodes.size() + instance.parts.size());
  --pooledInstances_;
  p.instances.erase(std::find_if(p.instances.begin(), p.instances.end(),
                                 [&](const std::unique_ptr<PooledInstance>& i) { return i.get() == &instance; }));
}

void World::dropPools() {
  for (auto& [name, p] : prefabs_)
    if (!p.kept || freeingAll_) p.pooling = false;
}

bool World::goesBack(const PooledInstance& instance) const {
  return !unloading_ || (instance.prefab->kept && !freeingAll_);
}

void World::keepPoolAcrossScenes(const std::string& name) {
  auto it = prefabs_.find(name);
  if (it == prefabs_.end()) {
    log::error("no template named \"" + name + "\" to keep");
    return;
  }
  it->second.kept = true;
  it->second.pooling = true;
}

void World::registerScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

void World::loadScene(const std::string& name) {
  if (!scenes_.count(name)) {
    log::error("no scene named \"" + name + "\"");
    return;
  }
  pendingScene_ = name;
}

bool World::loadSceneNow(const std::string& name) {
  if (!scenes_.count(name)) {
    log::error("no scene named \"" + name + "\"");
    return false;
  }
  buildScene(name);
  return true;
}

void World::buildScene(const std::string& name) {
  // The scene's pools go with it, instances in use too.
  unloading_ = true;
  dropPools();
  // The holder stays while a kept pool has instances; the rest of its waiting ones go.
  bool keepHolder = false;
  for (const auto& [n, p] : prefabs_) keepHolder = keepHolder || (p.kept && !p.instances.empty());
  if (keepHolder)
    for (const auto& [n, p] : prefabs_)
      if (!p.kept)
        for (const auto& instance : p.instances)
          if (instance->waiting || instance->away > 0) destroy(instance->root);
  for (const auto& o : objects_)
    if (o && !o->persistent_ && !o->transform().parent() && !(keepHolder && o.get() == poolHolder_)) destroy(o.get());
  flushDestroyed();
  unloading_ = false;
  scheduler_.clear();  // scene tasks go with their scene; persistent owners re-arm on their own
  activeScene_ = name;
  ++scenesLoaded_;
  scenes_[name](*this);
  for (auto& s : systems_) s->sceneLoaded(*this);
}

void World::componentAdded(Component& c) {
  c.order_ = nextOrder_++;
  c.startKey_ = nextStartKey_++;
}

void World::wake(Component& c) {
  if (c.destroyed_) return;
  if (!c.started_) {
    queueStart(c);
    return;
  }
  if (!c.updating_) return;
  if (c.wantsUpdate_) updates_.join(c);
  if (c.wantsFixedUpdate_) fixedUpdates_.join(c);
}

namespace {
bool StartsLater(const World::StartEntry& a, const World::StartEntry& b) { return a.key > b.key; }
}  // namespace

void World::queueStart(Component& c) {
  if (c.startQueued_) return;
  c.startQueued_ = true;
  pushStart({c.startKey_, &c});
}

void World::pushStart(const StartEntry& e) {
  // Keys mostly come in order (components woken as they are made or handed out): those go on the
  // sorted run, the few that do not into a heap beside it.
  if (startQueue_.empty() || e.key >= startQueue_.back().key) {
    startQueue_.push_back(e);
    return;
  }
  startLate_.push_back(e);
  std::push_heap(startLate_.begin(), startLate_.end(), StartsLater);
}

void World::holdPause(PauseHolder who, bool held) {
  if (!pauseHolds_.set(who, held)) return;
  const bool paused = pauseHolds_.any();
  time_.applicationPaused = paused;
  for (auto& s : systems_) s->applicationPaused(*this, paused);
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    if (!objects_[i]) continue;
    GameObject& o = *objects_[i];
    if (o.destroying_) continue;
    for (std::size_t k = 0; k < o.components_.size(); ++k) {
      Component* c = o.components_[k].get();
      if (!c->destroyed_) c->onApplicationPause(paused);
    }
  }
}

void World::sendMessage(std::string_view objectName, std::string_view method, std::string_view text) {
  if (messageCount_ == messages_.size()) messages_.emplace_back();
  Message& m = messages_[messageCount_++];
  m.object.assign(objectName);
  m.method.assign(method);
  m.text.assign(text);
}

void World::deliverMessages() {
  if (messageCount_ == 0) return;
  deliveringMessages_.swap(messages_);
  const std::size_t count = messageCount_;
  messageCount_ = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Message& m = deliveringMessages_[i];
    GameObject* o = find(m.object);
    if (!o) {
      log::warn("message " + m.method + " for unknown object \"" + m.object + "\" dropped");
      continue;
    }
    if (!o->receiveMessage(m.method, m.text))
      log::warn("message for unknown method " + m.object + "." + m.method + " dropped");
  }
}

void World::runFixedSteps(float scaledDt) {
  fixedAccumulator_ += scaledDt;
  const double step = time_.fixedDeltaTime;
  int steps = 0;
  while (fixedAccumulator_ + 1e-7 >= step && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= step;
    ++steps;
    const float dt = time_.fixedDeltaTime;
    fixedUpdates_.walk(runs, [dt](Component& c) { c.fixedUpdate(dt); });
    for (auto& s : systems_) s->fixedStep(*this, time_.fixedDeltaTime);
  }
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;  // drop time rather than spiral
}

bool World::runs(const Component& c) {
  return !c.destroyed_ && c.started_ && c.enabled_ && c.updating_ && !c.owner_->destroying_ &&
         c.owner_->activeInHierarchy();
}

void World::startWaiting() {
  // Starts every woken component before its first update, in start-key order (creation order,
  // a pooled instance's at its hand-out). Those woken during the pass behind where it has got
  // to wait for the next frame's.
  if (startQueue_.empty() && startLate_.empty()) return;
  // The sorted run is read front to back (those woken meanwhile join it or the heap), merged
  // with the heap by key.
  startPass_ = true;
  std::size_t head = 0;
  std::uint64_t at = 0;
  for (;;) {
    StartEntry e;
    const bool run = head < startQueue_.size();
    if (run && (startLate_.empty() || startQueue_[head].key < startLate_.front().key)) {
      e = startQueue_[head++];
    } else if (!startLate_.empty()) {
      std::pop_heap(startLate_.begin(), startLate_.end(), StartsLater);
      e = startLate_.back();
      startLate_.pop_back();
    } else {
      break;
    }
    if (!e.c) continue;  // went while the pass ran
    Component& c = *e.c;
    if (e.key != c.startKey_) continue;  // handed out again since: a newer entry stands for it
    if (e.key < at) {
      startBehind_.push_back(e);
      continue;
    }
    at = e.key;
    c.startQueued_ = false;
    if (c.started_ || c.destroyed_) continue;
    if (c.enabled_ && c.owner_->activeInHierarchy() && !c.owner_->destroying_) {
      c.started_ = true;
      c.start();
      if (!c.destroyed_ && c.enabledCalled_) wake(c);
    }
  }
  startPass_ = false;
  startQueue_.clear();
  for (const StartEntry& e : startBehind_) pushStart(e);
  startBehind_.clear();
}

void World::runUpdates(float dt) {
  startWaiting();
  updates_.walk(runs, [dt](Component& c) { c.update(dt); });
}

void World::frame(float realDt) {
  time_.frameCount++;
  time_.unscaledDeltaTime = realDt;
  const float scale = time_.applicationPaused ? 0.0f : time_.timeScale;
  time_.deltaTime = realDt * scale;
  time_.unscaledTime += realDt;
  time_.time += time_.deltaTime;

  deliverMessages();
  input_.beginFrame();
  for (auto& s : systems_) s->beginFrame(*this);
  runFixedSteps(time_.deltaTime);
  runUpdates(time_.deltaTime);
  scheduler_.advance(time_.deltaTime, time_.applicationPaused ? 0.0f : realDt);
  for (auto& s : systems_) s->lateUpdate(*this, time_.deltaTime, realDt);
  endFrame();
}

void World::render() {
  for (auto& s : systems_) s->render(*this);
}

void World::endFrame() {
  flushDestroyed();
  if (!pendingScene_.empty()) {
    std::string name;
    name.swap(pendingScene_);
    buildScene(name);
  }
}

void World::tearDown(Component& c) {
  if (c.destroyed_) return;
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.onDisable();
  }
  c.onDestroy();
  c.destroyed_ = true;
  c.life_.reset();
  updates_.forget(c);
  fixedUpdates_.forget(c);
  tornDown_ = true;
}

void World::destroyNow(GameObject& o) {
  if (o.pool_) dropInstance(*o.pool_);
  if (o.member_) {  // one object of a pooled tree freed on its own: the tree cannot go back whole
    PooledInstance& in = *o.member_;
    in.nodes[o.memberIndex_].object = nullptr;
    o.member_ = nullptr;
    o.away_ = false;
    breakInstance(in);
  }
  if (&o == poolHolder_) poolHolder_ = nullptr;
  // By index: a destruction hook may add components.
  for (std::size_t i = 0; i < o.components_.size(); ++i) tearDown(*o.components_[i]);
  for (auto& s : systems_) s->objectDestroyed(o);
  scheduler_.cancelOwnedBy(&o);
}

void World::flushDestroyed() {
  // Destruction callbacks may destroy more objects; loop until settled.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty() || !pendingRecycle_.empty() ||
         !pendingReturn_.empty()) {
    componentBatch_.clear();
    componentBatch_.swap(pendingComponentDestroy_);
    for (Component* c : componentBatch_) tearDown(*c);
    // Pooled trees go back first, so they leave any parent that is about to be freed.
    recycleBatch_.clear();
    recycleBatch_.swap(pendingRecycle_);
    for (GameObject* o : recycleBatch_) recycle(*o);
    returnBatch_.clear();
    returnBatch_.swap(pendingReturn_);
    for (GameObject* o : returnBatch_) returnAway(*o);
    destroyBatch_.clear();
    destroyBatch_.swap(pendingDestroy_);
    if (destroyBatch_.empty()) continue;
    for (GameObject* o : destroyBatch_) {
      destroyNow(*o);
      // Children attached after the destroy request go too.
      for (Transform* c : o->transform().children())
        if (!c->gameObject().destroying_) destroy(&c->gameObject());
    }
    // Detach from surviving parents.
    for (GameObject* o : destroyBatch_) {
      Transform& t = o->transform();
      if (t.parent() && !t.parent()->gameObject().destroying_) t.detachFromParent();
      o->life_.reset();
      freeing_.push_back(o);
    }
  }
  if (tornDown_) {
    // Entries of components about to be freed leave the start queue.
    tornDown_ = false;
    auto gone = [](const StartEntry& e) { return e.c && e.c->destroyed_; };
    if (startPass_) {  // a start() flushed: the pass reads on where it is, past these
      for (auto* list : {&startQueue_, &startLate_})
        for (StartEntry& e : *list)
          if (gone(e)) e.c = nullptr;
    } else {
      startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), gone), startQueue_.end());
      if (std::any_of(startLate_.begin(), startLate_.end(), gone)) {
        startLate_.erase(std::remove_if(startLate_.begin(), startLate_.end(), gone), startLate_.end());
        std::make_heap(startLate_.begin(), startLate_.end(), StartsLater);
      }
    }
  }
  if (!freeing_.empty()) freeObjects();
}

void World::freeObjects() {
  // Children's Transform pointers into freed parents are cleared first.
  for (GameObject* o : freeing_) {
    Transform& t = o->transform();
    t.children_.clear();
    t.parent_ = nullptr;
  }
  for (GameObject* o : freeing_) {
    objects_[o->slot_].reset();
    ++objectHoles_;
  }
  freeing_.clear();
  if (objectHoles_ > 64 && objectHoles_ * 2 > objects_.size()) {
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
    objectHoles_ = 0;
  }
}

void World::destroyAll() {
  unloading_ = true;
  freeingAll_ = true;
  dropPools();
  for (const auto& o : objects_)
    if (o) destroy(o.get());
  flushDestroyed();
  unloading_ = false;
  freeingAll_ = false;
}

}  // namespace eng
