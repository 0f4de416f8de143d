// The world and its frame: messages, input, fixed steps, updates, scheduler, destruction,
// scene loads.
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {
namespace {
World* g_current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

World::World() : previousCurrent_(g_current) {
  g_current = this;
  objects_.reserve(1024);
  updaters_.reserve(512);
  fixedUpdaters_.reserve(64);
  starters_.reserve(256);
  pendingDestroy_.reserve(256);
  destroyBatch_.reserve(256);
  pendingComponentDestroy_.reserve(16);
  componentBatch_.reserve(16);
}

World::~World() {
  destroyAll();
  systems_.clear();
  if (g_current == this) g_current = previousCurrent_;
}

World* World::current() { return g_current; }

GameObject& World::createObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& o = *objects_.back();
  if (parent) o.transform().setParent(parent, false);
  return o;
}

void World::destroy(GameObject* object) {
  if (!object || object->destroying_) return;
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
    if (!o->destroying_ && o->name() == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

void World::registerPrefab(const std::string& name, PrefabFactory factory) { prefabs_[name] = std::move(factory); }
bool World::hasPrefab(const std::string& name) const { return prefabs_.count(name) != 0; }

GameObject* World::instantiate(const std::string& name, Transform* parent) {
  auto it = prefabs_.find(name);
  if (it == prefabs_.end()) {
    log::error("no template named \"" + name + "\"");
    return nullptr;
  }
  return it->second(*this, parent);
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
  for (const auto& o : objects_)
    if (!o->persistent_ && !o->transform().parent()) destroy(o.get());
  flushDestroyed();
  scheduler_.clear();  // scene tasks go with their scene; persistent owners re-arm on their own
  activeScene_ = name;
  ++scenesLoaded_;
  scenes_[name](*this);
  for (auto& s : systems_) s->sceneLoaded(*this);
}

void World::componentAdded(Component& c) {
  starters_.push_back(&c);
  startScanNeeded_ = true;
  if (c.wantsUpdate_) updaters_.push_back(&c);
  if (c.wantsFixedUpdate_) fixedUpdaters_.push_back(&c);
}

void World::activeChanged(GameObject&) { startScanNeeded_ = true; }

void World::setApplicationPaused(bool paused) {
  if (time_.applicationPaused == paused) return;
  time_.applicationPaused = paused;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (o.destroying_) continue;
    for (std::size_t k = 0; k < o.components_.size(); ++k) {
      Component* c = o.components_[k].get();
      if (!c->destroyed_) c->onApplicationPause(paused);
    }
  }
}

void World::sendMessage(const std::string& objectName, const std::string& method, const std::string& text) {
  messages_.push_back({objectName, method, text});
}

void World::deliverMessages() {
  if (messages_.empty()) return;
  deliveringMessages_.swap(messages_);
  for (const Message& m : deliveringMessages_) {
    GameObject* o = find(m.object);
    if (!o) {
      log::warn("message " + m.method + " for unknown object \"" + m.object + "\" dropped");
      continue;
    }
    if (!o->receiveMessage(m.method, m.text))
      log::warn("message for unknown method " + m.object + "." + m.method + " dropped");
  }
  deliveringMessages_.clear();
}

void World::runFixedSteps(float scaledDt) {
  fixedAccumulator_ += scaledDt;
  const double step = time_.fixedDeltaTime;
  int steps = 0;
  while (fixedAccumulator_ + 1e-7 >= step && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= step;
    ++steps;
    const std::size_t n = fixedUpdaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = fixedUpdaters_[i];
      if (!c->destroyed_ && c->started_ && c->enabled_ && !c->owner_->destroying_ && c->owner_->activeInHierarchy())
        c->fixedUpdate(time_.fixedDeltaTime);
    }
    for (auto& s : systems_) s->fixedStep(*this, time_.fixedDeltaTime);
  }
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;  // drop time rather than spiral
}

void World::startWaiting() {
  // Start every component that became active before its first update, in creation order.
  // Waiting components (disabled, or on inactive objects) are looked at again only after
  // something could have woken them.
  if (!startScanNeeded_) return;
  startScanNeeded_ = false;
  for (std::size_t i = 0; i < starters_.size(); ++i) {
    Component* c = starters_[i];
    if (c->started_ || c->destroyed_) continue;
    if (c->enabled_ && c->owner_->activeInHierarchy() && !c->owner_->destroying_) {
      c->started_ = true;
      c->start();
    }
  }
  starters_.erase(std::remove_if(starters_.begin(), starters_.end(), [](Component* c) { return c->started_ || c->destroyed_; }),
                  starters_.end());
}

void World::runUpdates(float dt) {
  startWaiting();
  const std::size_t n = updaters_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = updaters_[i];
    if (!c->destroyed_ && c->started_ && c->enabled_ && !c->owner_->destroying_ && c->owner_->activeInHierarchy())
      c->update(dt);
  }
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

void World::destroyNow(GameObject& o) {
  for (auto& c : o.components_) {
    if (c->destroyed_) continue;
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->onDisable();
    }
    c->onDestroy();
    c->destroyed_ = true;
    c->life_.reset();
  }
  for (auto& s : systems_) s->objectDestroyed(o);
  scheduler_.cancelOwnedBy(&o);
}

void World::flushDestroyed() {
  // Destruction callbacks may destroy more objects; loop until settled.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    componentBatch_.clear();
    componentBatch_.swap(pendingComponentDestroy_);
    for (Component* c : componentBatch_) {
      if (c->destroyed_) continue;
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->onDisable();
      }
      c->onDestroy();
      c->destroyed_ = true;
      c->life_.reset();
      listsDirty_ = true;
    }
    destroyBatch_.clear();
    destroyBatch_.swap(pendingDestroy_);
    if (destroyBatch_.empty()) continue;
    for (GameObject* o : destroyBatch_) {
      destroyNow(*o);
      // Children attached after the destroy request go too.
      for (Transform* c : o->transform().children())
        if (!c->gameObject().destroying_) destroy(&c->gameObject());
    }
    // Detach from surviving parents, then free.
    for (GameObject* o : destroyBatch_) {
      Transform& t = o->transform();
      if (t.parent() && !t.parent()->gameObject().destroying_) t.detachFromParent();
      o->life_.reset();
    }
    listsDirty_ = true;
  }
  if (!listsDirty_) return;
  listsDirty_ = false;
  auto dead = [](Component* c) { return c->destroyed_; };
  updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(), dead), updaters_.end());
  fixedUpdaters_.erase(std::remove_if(fixedUpdaters_.begin(), fixedUpdaters_.end(), dead), fixedUpdaters_.end());
  starters_.erase(std::remove_if(starters_.begin(), starters_.end(), dead), starters_.end());
  // Free destroyed objects; children's Transform pointers into freed parents are cleared first.
  for (auto& o : objects_)
    if (o->destroying_) {
      Transform& t = o->transform();
      t.children_.clear();
      t.parent_ = nullptr;
    }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const std::unique_ptr<GameObject>& o) { return o->destroying_; }),
                 objects_.end());
}

void World::destroyAll() {
  for (const auto& o : objects_) destroy(o.get());
  flushDestroyed();
}

}  // namespace eng
