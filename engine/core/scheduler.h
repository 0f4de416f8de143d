// Timed waits and delayed calls: after N seconds of scaled (default) or unscaled time,
// once or repeating, cancelled by id or automatically when their owner object goes.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/inline_function.h"

namespace eng {

class GameObject;
using TaskId = std::uint64_t;

struct TaskDesc {
  float delay = 0;              // seconds before the first run
  float repeat = 0;             // > 0: runs again every `repeat` seconds
  bool unscaled = false;        // count real time instead of game time
  GameObject* owner = nullptr;  // the task dies with this object
};

// A task's callback: captures up to 48 bytes (a Ref and a pointer or two) stay off the heap.
using TaskFn = InlineFunction<void(), 48>;

class Scheduler {
 public:
  TaskId schedule(const TaskDesc& desc, TaskFn fn);
  TaskId after(float seconds, TaskFn fn, GameObject* owner = nullptr) {
    return schedule({.delay = seconds, .owner = owner}, std::move(fn));
  }
  void cancel(TaskId id);
  void cancelOwnedBy(const GameObject* owner);
  void clear() { tasks_.clear(); }
  std::size_t pending() const { return tasks_.size(); }

  // Runs the due tasks; `scaledDt` and `unscaledDt` in seconds.
  void advance(float scaledDt, float unscaledDt);

 private:
  struct Task {
    TaskId id;
    double remaining;
    float repeat;
    bool unscaled;
    const GameObject* owner;
    std::weak_ptr<const void> ownerLife;
    bool hasOwner;
    bool cancelled;
    TaskFn fn;
  };
  std::vector<Task> tasks_;
  TaskId nextId_ = 1;
};

}  // namespace eng
