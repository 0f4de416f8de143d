// The world: owns every game object, the frame order, time, the scheduler, the random
// generator, registered scenes and templates, the message channel and the engine systems.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/pause_holds.h"
#include "engine/core/random.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/core/update_list.h"

namespace eng {

// An engine module that takes part in the frame (physics, tweens, UI, rendering, ...).
class System {
 public:
  virtual ~System() = default;
  virtual void beginFrame(World&) {}                                      // 1. input
  virtual void fixedStep(World&, float /*dt*/) {}                         // 2. after the components' fixedUpdate
  virtual void lateUpdate(World&, float /*dt*/, float /*unscaledDt*/) {}  // 4. with the scheduler
  virtual void objectDestroyed(GameObject&) {}                            // 5. before the object is freed
  virtual void sceneLoaded(World&) {}                                     // 5. after a scene was built
  virtual void render(World&) {}                                          // 6. skipped headless
  virtual void applicationPaused(World&, bool /*paused*/) {}              // as the platform reports it
};

using SceneBuilder = std::function<void(World&)>;
// A template ("prefab"): builds an object tree under `parent` (or at the root) and returns it.
using PrefabFactory = std::function<GameObject*(World&, Transform* parent)>;
// Puts a pooled instance of a template back as the template built it, beyond what the world
// restores itself (see World::fillPool): e.g. a material a user swapped.
using PrefabReset = std::function<void(GameObject& root)>;

// A pooled template instance as it was built: every object of its tree in depth-first order
// with its placement, flags, layer and tag, and its components in creation order.
struct PooledInstance {
  struct Node {
    GameObject* object;
    int parent;  // index in `nodes`, -1 for the root
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
    bool active;
    int layer;
    std::string tag;
    std::size_t components;
  };
  struct Part {
    Component* component;
    bool enabled;
    bool updating;
  };
  struct PrefabEntry* prefab = nullptr;
  GameObject* root = nullptr;
  std::vector<Node> nodes;
  std::vector<Part> parts;
  bool waiting = false;
  bool used = false;     // handed out at least once
  std::size_t away = 0;  // objects of its tree still elsewhere: it waits for them to come back
  bool broken = false;   // lost an object for good: freed when it next goes back
};

// A registered template with its pool.
struct PrefabEntry {
  PrefabFactory factory;
  PrefabReset reset;
  std::vector<std::unique_ptr<PooledInstance>> instances;
  std::vector<PooledInstance*> waiting;
  bool pooling = false;  // filled in this scene
  bool kept = false;     // the pool outlives scene loads
};

class World {
 public:
  World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  // The world of the running game; set by the most recently constructed live world.
  static World* current();

  // Objects.
  GameObject& createObject(std::string name = "GameObject", Transform* parent = nullptr);
  // Deferred: the object and its children go at the end of the frame.
  void destroy(GameObject* object);
  void destroy(Component* component);
  // Survives scene loads; only root objects can be persistent.
  void dontDestroyOnLoad(GameObject& object);
  // First active object with this name (persistent ones included), or nullptr.
  GameObject* find(std::string_view name) const;
  std::size_t objectCount() const { return objects_.size() - objectHoles_; }
  template <class T>
  T* findComponent() const {
    for (const auto& o : objects_)
      if (o && !o->destroying() && o->activeInHierarchy())
        if (auto* c = o->getComponent<T>()) return c;
    return nullptr;
  }

  // Templates.
  void registerPrefab(const std::string& name, PrefabFactory factory, PrefabReset reset = {});
  bool hasPrefab(const std::string& name) const;
  // nullptr (and a log line) for an unknown template. Takes a waiting pooled instance when the
  // template's pool has one.
  GameObject* instantiate(const std::string& name, Transform* parent = nullptr);

  // Template pools, so a running level makes and frees no objects. fillPool builds instances
  // ahead (while a level is built) until `waiting` of them wait, inactive, under a hidden
  // holder; instantiate() then hands one out, and once a template has been filled it also pools
  // the instances it has to build when none waits. Destroying a pooled instance, or an object
  // above one, hands it back at the end of the frame instead of freeing it: components hear
  // onDisable, handles to it (Ref, owned tasks, tweens) read empty as after a destroy, and its
  // tree goes back to the placement, active flags, layers, tags and enabled flags it was built
  // with, children in the order they were built. Each component of a fresh instance hears
  // onPooled() once its template has built it (to keep what it is to go back to). When handed out
  // again each component hears onReuse() in creation order, then the template's reset runs, then
  // onEnable, and start() runs again before the next update. An instance whose tree changed (an
  // object or component destroyed or added) is freed instead.
  // An object of the tree moved out of it (a piece flying loose) and still there when the
  // instance goes back keeps going; when it is destroyed in its turn it goes back into the tree
  // as built, and the instance waits to be handed out once all such are back.
  // A pooled template must build the same tree under any parent (local placements only).
  // Scene loads free every pool but those kept across scenes; pools keep their update order from
  // the time they were built.
  std::size_t fillPool(const std::string& name, std::size_t waiting);
  // The template's pool outlives scene loads, and the template is pooled from now on: at a load
  // its instances in use go back to the pool as a destroy in a frame would send them (handles
  // read empty, components hear onDisable, the tree as built), and the next scene takes them up
  // as any pooled instance, with onReuse. Only for templates whose components keep nothing of
  // the scene they were used in beyond what onReuse and their user set again.
  void keepPoolAcrossScenes(const std::string& name);
  std::size_t poolWaiting(const std::string& name) const;
  std::size_t poolSize(const std::string& name) const;  // instances made, waiting or in use
  // The template built as an inactive root object that has never been enabled (not pooled):
  // for pools of the game's own that hand out instances made ahead.
  GameObject* instantiateIdle(const std::string& name);

  // Scenes: registered builders, loaded by name at the end of the frame.
  void registerScene(const std::string& name, SceneBuilder builder);
  void loadScene(const std::string& name);
  // Immediate load, for start-up and tests (not from inside a frame).
  bool loadSceneNow(const std::string& name);
  const std::string& activeScene() const { return activeScene_; }
  int scenesLoaded() const { return scenesLoaded_; }

  // The frame, in the order of the platform loop. `realDt` in seconds.
  void frame(float realDt);
  void render();
  // Runs every pending destruction now (tests, shutdown).
  void flushDestroyed();
  void destroyAll();

  // Application pause (focus lost, a hidden page, a full-screen ad), held by each for itself:
  // game time stops while any holds it; systems and components hear when it begins and ends.
  void holdPause(PauseHolder who, bool held);

  // Message channel: text for `method` of the object named `objectName`, delivered at the
  // start of the next frame; an unknown object or method is logged and dropped.
  void sendMessage(std::string_view objectName, std::string_view method, std::string_view text);

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  Random& random() { return random_; }
  Input& input() { return input_; }

  // Systems (owned by the world, run in the order added).
  template <class T>
  T& addSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systemIndex_[typeid(T)] = system.get();
    rememberSystem(typeid(T).name(), system.get());
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class T>
  T* system() const {
    // By the address of the type's name first, which hashes nothing: every collider switched on
    // asks. A type named at another address (another module's copy) is found in the index.
    const char* name = typeid(T).name();
    for (const SystemSlot& s : systemSlots_)
      if (s.name == name) return static_cast<T*>(s.system);
    auto it = systemIndex_.find(typeid(T));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // A woken component waiting to start, by its start key.
  struct StartEntry {
    std::uint64_t key;
    Component* c;
  };

  // Internal bookkeeping used by GameObject and Component.
  void componentAdded(Component& c);
  // The component became enabled and active (or took up updating again): it waits to start,
  // or joins the update lists.
  void wake(Component& c);

 private:
  void deliverMessages();
  void runFixedSteps(float scaledDt);
  void startWaiting();
  void runUpdates(float dt);
  void endFrame();
  void destroyNow(GameObject& object);
  // The one way a component goes: onDisable if it was enabled, onDestroy, then out of every list.
  void tearDown(Component& c);
  void queueStart(Component& c);
  void pushStart(const StartEntry& e);
  // Whether a listed component's frame hooks run now.
  static bool runs(const Component& c);
  void freeObjects();
  void buildScene(const std::string& name);
  GameObject& poolHolder();
  PooledInstance* buildPooled(const std::string& name, PrefabEntry& prefab);
  GameObject* handOut(PrefabEntry& prefab, PooledInstance& instance, Transform* parent);
  void markForRecycle(GameObject& root);
  void recycle(GameObject& root);
  void destroyRecycling(GameObject& root);
  // The objects of the instance's tree still in it, or npos when the tree changed.
  std::size_t presentNodes(const PooledInstance& instance);
  bool canFollow(const PooledInstance& instance, std::size_t i) const;
  void restoreNode(const PooledInstance::Node& n);
  void restoreParts(const PooledInstance& instance, const GameObject* only);
  void restoreOrder(const PooledInstance& instance);
  void returnAway(GameObject& o);
  void breakInstance(PooledInstance& instance);
  void dropInstance(PooledInstance& instance);
  void dropPools();
  // Whether a pooled instance destroyed now goes back to its pool rather than being freed.
  bool goesBack(const PooledInstance& instance) const;

  // In creation order; a freed object leaves a hole (nullptr), swept out once holes abound.
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::size_t objectHoles_ = 0;
  std::vector<GameObject*> freeing_;  // destroyed in this flush, freed at its end
  std::vector<GameObject*> pendingDestroy_;
  std::vector<GameObject*> destroyBatch_;  // swapped with pendingDestroy_, so both keep their room
  std::vector<Component*> pendingComponentDestroy_;
  std::vector<Component*> componentBatch_;
  UpdateList updates_{&Component::listedUpdate_};
  UpdateList fixedUpdates_{&Component::listedFixed_};
  // Woken components that have not started, by their start key: those woken in key order in a
  // sorted run, the others in a heap beside it. A start pass takes them in key order, and those
  // woken behind the pass wait for the next frame's.
  std::vector<StartEntry> startQueue_;
  std::vector<StartEntry> startLate_;
  bool startPass_ = false;  // a start pass is reading them
  std::vector<StartEntry> startBehind_;
  std::uint64_t nextOrder_ = 1;
  std::uint64_t nextStartKey_ = 1;
  bool tornDown_ = false;  // a component went in this flush: the start queue may point at it

  std::unordered_map<std::string, SceneBuilder> scenes_;
  std::unordered_map<std::string, PrefabEntry> prefabs_;
  GameObject* poolHolder_ = nullptr;
  std::size_t pooledInstances_ = 0;
  std::size_t pooledTokens_ = 0;
  // A scene load or destroyAll: pooled instances are freed, not kept, but for those of pools
  // kept across scenes at a scene load (not in destroyAll, `freeingAll_`).
  bool unloading_ = false;
  bool freeingAll_ = false;
  std::vector<GameObject*> pendingRecycle_;
  std::vector<GameObject*> recycleBatch_;
  std::vector<GameObject*> pendingReturn_;  // objects away from their instance, going back
  std::vector<GameObject*> returnBatch_;
  std::vector<GameObject*> walk_;    // scratch for checking a pooled tree
  std::vector<GameObject*> nested_;  // pooled instances found inside one going back
  std::string activeScene_;
  std::string pendingScene_;
  int scenesLoaded_ = 0;

  // Message slots are kept with their strings, so a message mid-level reuses their room; the
  // first messageCount_ of messages_ are queued.
  struct Message {
    std::string object, method, text;
  };
  std::vector<Message> messages_;
  std::vector<Message> deliveringMessages_;
  std::size_t messageCount_ = 0;

  Time time_;
  PauseHolds pauseHolds_;
  double fixedAccumulator_ = 0;
  Scheduler scheduler_;
  Random random_;
  Input input_;
  std::vector<std::unique_ptr<System>> systems_;
  std::unordered_map<std::type_index, System*> systemIndex_;
  struct SystemSlot {
    const char* name;
    System* system;
  };
  std::vector<SystemSlot> systemSlots_;
  void rememberSystem(const char* name, System* system);
  World* previousCurrent_ = nullptr;
};

}  // namespace eng
