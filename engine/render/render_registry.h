// Process-wide lists of live render components (mesh renderers, cameras, lights, emitters):
// the back-end walks them instead of searching the scene, and headless runs just keep them.
#pragma once
#include <vector>

namespace eng {

// Base for a component kind T that lists itself from creation to destruction; whether it
// is active and enabled is checked by whoever walks the list.
template <class T>
class Registered {
 public:
  static const std::vector<T*>& all() { return list(); }

 protected:
  ~Registered() { unlist(); }
  void enlist() {
    if (slot_ >= 0) return;
    slot_ = static_cast<int>(list().size());
    list().push_back(static_cast<T*>(this));
  }
  void unlist() {
    if (slot_ < 0) return;
    auto& v = list();
    T* last = v.back();
    v[static_cast<std::size_t>(slot_)] = last;
    static_cast<Registered*>(last)->slot_ = slot_;
    v.pop_back();
    slot_ = -1;
  }

 private:
  // Only T itself derives from Registered<T>: its list holds nothing but T.
  Registered() = default;
  friend T;
  static std::vector<T*>& list() {
    static std::vector<T*> items;
    return items;
  }
  int slot_ = -1;
};

}  // namespace eng
