// Event lists of the phone's services (an SDK's callbacks): listeners run in the order they
// were connected; a listener bound to an owner's life token goes quiet once the owner is gone.
#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng::sdk {

template <class... Args>
class Signal {
 public:
  // Arguments go by reference, so an emit copies none of them (a Placement carries strings).
  using Listener = std::function<void(const Args&...)>;

  // `life`: the listener runs only while this token is alive (a component's lifeToken()).
  void connect(Listener listener, const std::shared_ptr<const void>& life) {
    slots_.push_back({std::make_shared<Listener>(std::move(listener)), life, true});
    if (!emitting_) snapshot_.reserve(slots_.size());  // never under the loop running on it
  }
  // Runs for as long as the signal exists.
  void connect(Listener listener) {
    slots_.push_back({std::make_shared<Listener>(std::move(listener)), {}, false});
    if (!emitting_) snapshot_.reserve(slots_.size());
  }
  void clear() { slots_.clear(); }
  // Listeners still alive.
  std::size_t size() const {
    std::size_t n = 0;
    for (const Slot& s : slots_)
      if (!s.bound || !s.life.expired()) ++n;
    return n;
  }

  // Listeners may connect more or destroy their owner; the call runs on a snapshot, kept from
  // one emit to the next so an emit while a level runs does not allocate (an emit from inside a
  // listener takes a snapshot of its own).
  void emit(const Args&... args) {
    prune();
    if (slots_.empty()) return;
    if (emitting_) {
      const std::vector<Slot> snapshot = slots_;
      run(snapshot, args...);
      return;
    }
    emitting_ = true;
    snapshot_ = slots_;
    run(snapshot_, args...);
    snapshot_.clear();
    emitting_ = false;
  }

 private:
  // Shared, so taking the snapshot copies pointers instead of the listeners' captures.
  struct Slot {
    std::shared_ptr<Listener> fn;
    std::weak_ptr<const void> life;
    bool bound;
  };
  void prune() {
    std::erase_if(slots_, [](const Slot& s) { return s.bound && s.life.expired(); });
  }
  static void run(const std::vector<Slot>& snapshot, const Args&... args) {
    for (const Slot& s : snapshot) {
      if (s.bound && s.life.expired()) continue;
      if (s.fn && *s.fn) (*s.fn)(args...);
    }
  }
  std::vector<Slot> slots_;
  std::vector<Slot> snapshot_;
  bool emitting_ = false;
};

}  // namespace eng::sdk
