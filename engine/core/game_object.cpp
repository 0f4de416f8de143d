// Game objects: activation, components and their message handlers.
#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

// Keeps the cached activeInHierarchy_ and the components' enable hooks in step with the active
// flags of the tree. setActive first refreshes the cache through the whole subtree, then
// propagateActive calls the hooks, so a hook sees the tree in its new state. enabledCalled_ on
// each component pairs onEnable with onDisable across these methods and Component::setEnabled.
GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::refreshActiveTree() {
  const Transform* p = transform_.parent();
  activeInHierarchy_ = active_ && (!p || p->gameObject().activeInHierarchy_);
  for (Transform* c : transform_.children()) c->gameObject().refreshActiveTree();
}

void GameObject::setActive(bool active) {
  if (active_ == active) return;
  const bool before = activeInHierarchy_;
  active_ = active;
  refreshActiveTree();
  // Under an inactive parent the result is false before and after, so no hook runs.
  if (before != activeInHierarchy_) propagateActive(activeInHierarchy_);
}

// Tells every component of this subtree that it became active or inactive.
void GameObject::propagateActive(bool nowActive) {
  if (nowActive && !active_) return;  // this subtree stays inactive on its own flag
  // By index, with the size read again each time: a hook may add components and move the vector's
  // storage.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_ || !c->enabled_) continue;
    if (nowActive && !c->enabledCalled_) {
      c->enabledCalled_ = true;
      world_.wake(*c);
      c->onEnable();
    } else if (!nowActive && c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->onDisable();
    }
  }
  // Copy: handlers may reparent children.
  const std::size_t n = transform_.children().size();
  for (std::size_t i = 0; i < n && i < transform_.children().size(); ++i)
    transform_.children()[i]->gameObject().propagateActive(nowActive);
}

void GameObject::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Set first, since onCreate may already use gameObject() or world().
  raw->owner_ = this;
  components_.push_back(std::move(c));
  world_.componentAdded(*raw);
  raw->onCreate();
  // Tested after onCreate, which may have disabled or destroyed the component, or had it enabled
  // already.
  if (!raw->destroyed_ && raw->enabled_ && activeInHierarchy() && !raw->enabledCalled_) {
    raw->enabledCalled_ = true;
    world_.wake(*raw);
    raw->onEnable();
  }
}

bool GameObject::receiveMessage(const std::string& method, const std::string& text) {
  auto it = messageHandlers_.find(method);
  if (it == messageHandlers_.end()) return false;
  auto handler = it->second;  // the handler may replace itself
  handler(text);
  return true;
}

}  // namespace eng
