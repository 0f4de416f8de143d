// Scheduler: due tasks run in order of scheduling; tasks added while running wait a frame.
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace eng {

TaskId Scheduler::schedule(const TaskDesc& d, TaskFn fn) {
  Task t{nextId_++, d.delay, d.repeat, d.unscaled, d.owner, {}, d.owner != nullptr, false, std::move(fn)};
  if (d.owner) t.ownerLife = d.owner->lifeToken();
  if (tasks_.capacity() == 0) tasks_.reserve(64);
  tasks_.push_back(std::move(t));
  return tasks_.back().id;
}

void Scheduler::cancel(TaskId id) {
  for (Task& t : tasks_)
    if (t.id == id) t.cancelled = true;
}

void Scheduler::cancelOwnedBy(const GameObject* owner) {
  for (Task& t : tasks_)
    if (t.hasOwner && t.owner == owner) t.cancelled = true;
}

void Scheduler::advance(float scaledDt, float unscaledDt) {
  // Only tasks that existed when the frame began can run in it.
  const std::size_t count = tasks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Task& t = tasks_[i];
    if (t.cancelled) continue;
    if (t.hasOwner && t.ownerLife.expired()) {
      t.cancelled = true;
      continue;
    }
    t.remaining -= t.unscaled ? unscaledDt : scaledDt;
    if (t.remaining > 1e-6) continue;
    if (t.repeat > 0) {
      t.remaining += t.repeat;
    } else {
      t.cancelled = true;
    }
    // The callback may schedule more tasks (reallocating the vector): run a copy.
    auto fn = tasks_[i].repeat > 0 ? tasks_[i].fn : std::move(tasks_[i].fn);
    fn();
  }
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const Task& t) { return t.cancelled; }), tasks_.end());
}

}  // namespace eng
