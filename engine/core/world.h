// The world: owns every game object, the frame order, time, the scheduler, the random
// generator, registered scenes and templates, the message channel and the engine systems.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"

namespace eng {

// An engine module that takes part in the frame (physics, tweens, UI, rendering, ...).
class System {
 public:
  virtual ~System() = default;
  virtual void beginFrame(World&) {}                     // 1. input
  virtual void fixedStep(World&, float /*dt*/) {}        // 2. after the components' fixedUpdate
  virtual void lateUpdate(World&, float /*dt*/, float /*unscaledDt*/) {}  // 4. with the scheduler
  virtual void objectDestroyed(GameObject&) {}           // 5. before the object is freed
  virtual void sceneLoaded(World&) {}                    // 5. after a scene was built
  virtual void render(World&) {}                         // 6. skipped headless
};

using SceneBuilder = std::function<void(World&)>;
// A template ("prefab"): builds an object tree under `parent` (or at the root) and returns it.
using PrefabFactory = std::function<GameObject*(World&, Transform* parent)>;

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
  std::size_t objectCount() const { return objects_.size(); }
  template <class T>
  T* findComponent() const {
    for (const auto& o : objects_)
      if (!o->destroying() && o->activeInHierarchy())
        if (auto* c = o->getComponent<T>()) return c;
    return nullptr;
  }

  // Templates.
  void registerPrefab(const std::string& name, PrefabFactory factory);
  bool hasPrefab(const std::string& name) const;
  // nullptr (and a log line) for an unknown template.
  GameObject* instantiate(const std::string& name, Transform* parent = nullptr);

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

  // Application pause (focus lost, a full-screen ad): components hear it, game time stops.
  void setApplicationPaused(bool paused);

  // Message channel: text for `method` of the object named `objectName`, delivered at the
  // start of the next frame; an unknown object or method is logged and dropped.
  void sendMessage(const std::string& objectName, const std::string& method, const std::string& text);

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
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class T>
  T* system() const {
    auto it = systemIndex_.find(typeid(T));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Internal bookkeeping used by GameObject and Component.
  void componentAdded(Component& c);
  void activeChanged(GameObject& object);
  void componentEnabled(Component&) { startScanNeeded_ = true; }

 private:
  void deliverMessages();
  void runFixedSteps(float scaledDt);
  void startWaiting();
  void runUpdates(float dt);
  void endFrame();
  void destroyNow(GameObject& object);
  void buildScene(const std::string& name);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<GameObject*> destroyBatch_;  // swapped with pendingDestroy_, so both keep their room
  std::vector<Component*> pendingComponentDestroy_;
  std::vector<Component*> componentBatch_;
  std::vector<Component*> updaters_;
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> starters_;
  bool listsDirty_ = false;
  bool startScanNeeded_ = false;  // something was added, enabled or activated since the last scan

  std::unordered_map<std::string, SceneBuilder> scenes_;
  std::unordered_map<std::string, PrefabFactory> prefabs_;
  std::string activeScene_;
  std::string pendingScene_;
  int scenesLoaded_ = 0;

  struct Message {
    std::string object, method, text;
  };
  std::vector<Message> messages_;
  std::vector<Message> deliveringMessages_;

  Time time_;
  double fixedAccumulator_ = 0;
  Scheduler scheduler_;
  Random random_;
  Input input_;
  std::vector<std::unique_ptr<System>> systems_;
  std::unordered_map<std::type_index, System*> systemIndex_;
  World* previousCurrent_ = nullptr;
};

}  // namespace eng
