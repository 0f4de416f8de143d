// The components whose per-frame (or fixed-step) hook runs, in creation order. Only those that
// can run are listed, so a frame's cost follows what moves, not what exists. Joining is a
// binary search; leaving is found by the walk, which drops whatever no longer runs in passing,
// so a component switched off and on within a frame keeps its place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class Component;

class UpdateList {
 public:
  // `listed` is the component's own flag for this list.
  explicit UpdateList(bool Component::*listed) : listed_(listed) {}

  void reserve(std::size_t n);
  // Lists `c` (nothing if listed). During a walk it joins once the walk is over.
  void join(Component& c);
  // Drops `c` at once (it is being destroyed).
  void forget(Component& c);
  // Runs `run` on every listed component that `runs` accepts, in order; drops the others.
  template <class Runs, class Run>
  void walk(Runs&& runs, Run&& run);
  std::size_t size() const { return entries_.size() - holes_ + pending_.size(); }

 private:
  struct Entry {
    std::uint64_t key;
    Component* c;  // nullptr: a hole left by a component that left
  };
  static std::uint64_t keyOf(const Component& c);
  void insert(Component& c);
  void settle();

  bool Component::*listed_;
  std::vector<Entry> entries_;  // ascending keys, holes included
  std::vector<Component*> pending_;
  std::size_t holes_ = 0;
  bool walking_ = false;
};

template <class Runs, class Run>
void UpdateList::walk(Runs&& runs, Run&& run) {
  walking_ = true;
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = entries_[i].c;
    if (!c) continue;
    if (!runs(*c)) {
      c->*listed_ = false;
      entries_[i].c = nullptr;
      ++holes_;
      continue;
    }
    run(*c);
  }
  walking_ = false;
  settle();
}

}  // namespace eng
