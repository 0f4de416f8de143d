// Weak handles: a Ref<T> to a game object or component reads empty once its target is destroyed.
#pragma once
#include <memory>

namespace eng {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) : ptr_(target) {  // NOLINT: implicit on purpose, like a pointer
    if (target) life_ = target->lifeToken();
  }
  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace eng
