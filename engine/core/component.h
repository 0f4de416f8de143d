// Components: behaviour attached to a game object. The world calls the hooks below;
// every hook is optional. Hooks run only while the component is enabled and its object is
// active in the hierarchy (onCreate and onDestroy excepted).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/life_token.h"
#include "engine/core/object_storage.h"

namespace eng {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

class Component : public storage::InBlocks {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  // Takes the component out of the per-frame update and fixed step, or puts it back, without
  // disabling it: for one that has work to do only in some states (on by default).
  void setUpdating(bool on);
  bool updating() const { return updating_; }

  // Lifecycle hooks.
  virtual void onCreate() {}                                // right after being added
  virtual void onEnable() {}                                // became enabled and active
  virtual void onDisable() {}                               // stopped being enabled or active
  virtual void start() {}                                   // once, before the first update while active
  virtual void update(float /*dt*/) {}                      // every frame, scaled seconds
  virtual void fixedUpdate(float /*dt*/) {}                 // every fixed step (1/60 s), before the physics step
  virtual void onDestroy() {}                               // the object (or component) is being destroyed
  virtual void onCollisionStart(const Collision& /*c*/) {}  // a new contact with a solid collider
  virtual void onTriggerEnter(Collider& /*trigger*/) {}     // entered a trigger (once per stay)
  virtual void onApplicationPause(bool /*paused*/) {}
  // A pooled instance is handed out again (see World::fillPool): put back what the template
  // set up, as if just built. The object is still inactive; onEnable and start() follow.
  virtual void onReuse() {}
  // A pooled instance has just been built (see World::fillPool): what the component holds now
  // is what onReuse puts back. Whatever a template's builder set is seen here.
  virtual void onPooled() {}

  // Message channel: `method` of this object can then be reached by name with a text argument.
  void addMessageHandler(const std::string& method, std::function<void(const std::string&)> handler);

  std::shared_ptr<const void> lifeToken() const { return life_; }

 private:
  friend class GameObject;
  friend class World;
  friend class UpdateList;
  GameObject* owner_ = nullptr;
  std::uint64_t order_ = 0;     // creation order in its world: the order of updates
  std::uint64_t startKey_ = 0;  // its place in the order of starts (renewed when a pool hands it out)
  bool enabled_ = true;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
  bool destroyed_ = false;
  bool wantsUpdate_ = false;
  bool wantsFixedUpdate_ = false;
  bool updating_ = true;
  bool startQueued_ = false;   // waits in the world's start queue
  bool listedUpdate_ = false;  // in the world's update list
  bool listedFixed_ = false;   // in the world's fixed-step list
  std::shared_ptr<const void> life_ = makeLifeToken();
};

}  // namespace eng
