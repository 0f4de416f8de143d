// Game objects: a named node of the scene with a transform, a tag, a layer, an active flag
// and components. Created and destroyed through the World.
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_storage.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace eng {

class World;
struct PooledInstance;

using ComponentList = std::vector<std::unique_ptr<Component>, storage::Allocator<std::unique_ptr<Component>>>;

class GameObject : public storage::InBlocks {
 public:
  GameObject(World& world, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return active_; }
  // Kept up to date on every activation and re-parenting, so the per-frame checks are a read.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // True from the moment destroy was asked for (the object still exists until the frame ends).
  bool destroying() const { return destroying_; }
  bool persistent() const { return persistent_; }
  // True for the root of an instance a template pool made (World::fillPool).
  bool pooled() const { return pool_ != nullptr; }

  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* c = owned.get();
    // A hook counts as used when the class (or a base between it and Component) declares it.
    c->wantsUpdate_ = !std::is_same_v<decltype(&T::update), void (Component::*)(float)>;
    c->wantsFixedUpdate_ = !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)(float)>;
    attach(std::move(owned));
    return c;
  }

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  // Searches this object, then its children depth-first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (Transform* ch : transform_.children())
      if (auto* t = ch->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (Transform* ch : transform_.children()) ch->gameObject().getComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* getComponentInParent() {
    for (Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
  }
  const ComponentList& components() const { return components_; }

  // Message channel: runs the handler registered for `method`; false when there is none.
  bool receiveMessage(const std::string& method, const std::string& text);

  std::shared_ptr<const void> lifeToken() const { return life_; }
  Ref<GameObject> ref() { return Ref<GameObject>(this); }

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  void attach(std::unique_ptr<Component> c);
  void propagateActive(bool nowActive);
  void refreshActiveTree();

  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool persistent_ = false;
  bool recycling_ = false;          // going back to its pool at the end of the frame
  PooledInstance* pool_ = nullptr;  // on the root of a pooled instance
  // On every object of a pooled instance's tree: the instance and the object's place in it.
  // `away_`: the instance went back while this object was elsewhere; it follows when destroyed.
  PooledInstance* member_ = nullptr;
  std::size_t memberIndex_ = 0;
  bool away_ = false;
  std::size_t slot_ = 0;  // its place in the world's list of objects
  Transform transform_;
  ComponentList components_;
  std::unordered_map<std::string, std::function<void(const std::string&)>> messageHandlers_;
  std::shared_ptr<const void> life_ = makeLifeToken();
};

}  // namespace eng
