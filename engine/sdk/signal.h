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
  using Listener = std::function<void(Args...)>;

  // `life`: the listener runs only while this token is alive (a component's lifeToken()).
  void connect(Listener listener, const std::shared_ptr<const void>& life) {
    slots_.push_back({std::move(listener), life, true});
  }
  // Runs for as long as the signal exists.
  void connect(Listener listener) { slots_.push_back({std::move(listener), {}, false}); }
  void clear() { slots_.clear(); }
  // Listeners still alive.
  std::size_t size() const {
    std::size_t n = 0;
    for (const Slot& s : slots_)
      if (!s.bound || !s.life.expired()) ++n;
    return n;
  }

  // Listeners may connect more or destroy their owner; the call runs on a snapshot.
  void emit(Args... args) {
    prune();
    if (slots_.empty()) return;
    const std::vector<Slot> snapshot = slots_;
    for (const Slot& s : snapshot) {
      if (s.bound && s.life.expired()) continue;
      if (s.fn) s.fn(args...);
    }
  }

 private:
  struct Slot {
    Listener fn;
    std::weak_ptr<const void> life;
    bool bound;
  };
  void prune() {
    std::erase_if(slots_, [](const Slot& s) { return s.bound && s.life.expired(); });
  }
  std::vector<Slot> slots_;
};

}  // namespace eng::sdk
