// A callable kept inside the object when it fits, on the heap only when it does not: for
// callbacks made while a level runs, whose captures (a Ref or two) outgrow std::function's
// small buffer. Copyable like std::function; calling an empty one is undefined.
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace eng {

template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
 public:
  InlineFunction() noexcept = default;
  InlineFunction(std::nullptr_t) noexcept {}  // NOLINT: like std::function
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
  InlineFunction(F&& f) {  // NOLINT: implicit, so lambdas pass where a callback is asked for
    if constexpr (kFits<D>) {
      ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
      ops_ = &kInline<D>;
    } else {
      ::new (static_cast<void*>(storage_)) D*(new D(std::forward<F>(f)));
      ops_ = &kHeap<D>;
    }
  }
  InlineFunction(const InlineFunction& other) : ops_(other.ops_) {
    if (ops_) ops_->copy(other.storage_, storage_);
  }
  InlineFunction(InlineFunction&& other) noexcept : ops_(other.ops_) {
    if (ops_) ops_->move(other.storage_, storage_);
    other.ops_ = nullptr;
  }
  InlineFunction& operator=(const InlineFunction& other) {
    if (this != &other) {
      InlineFunction copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  InlineFunction& operator=(InlineFunction&& other) noexcept {
    if (this != &other) {
      reset();
      ops_ = other.ops_;
      if (ops_) ops_->move(other.storage_, storage_);
      other.ops_ = nullptr;
    }
    return *this;
  }
  InlineFunction& operator=(std::nullptr_t) noexcept {
    reset();
    return *this;
  }
  ~InlineFunction() { reset(); }

  R operator()(Args... args) const { return ops_->call(storage_, std::forward<Args>(args)...); }
  explicit operator bool() const noexcept { return ops_ != nullptr; }
  // True when the callable lives inside this object (no heap block behind it).
  bool storedInline() const noexcept { return ops_ && ops_->inlineStored; }

 private:
  struct Ops {
    R (*call)(const void*, Args&&...);
    void (*copy)(const void*, void*);
    void (*move)(void*, void*) noexcept;  // leaves the source destroyed
    void (*destroy)(void*) noexcept;
    bool inlineStored;
  };

  template <class D>
  static constexpr bool kFits = sizeof(D) <= Capacity &&
                                alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

  template <class D>
  static D& inlineRef(const void* p) {
    return *std::launder(reinterpret_cast<D*>(const_cast<void*>(p)));
  }
  template <class D>
  static D*& heapRef(const void* p) {
    return *std::launder(reinterpret_cast<D**>(const_cast<void*>(p)));
  }

  template <class D>
  static constexpr Ops kInline{
      [](const void* p, Args&&... a) -> R { return inlineRef<D>(p)(std::forward<Args>(a)...); },
      [](const void* from, void* to) { ::new (to) D(inlineRef<D>(from)); },
      [](void* from, void* to) noexcept {
        ::new (to) D(std::move(inlineRef<D>(from)));
        inlineRef<D>(from).~D();
      },
      [](void* p) noexcept { inlineRef<D>(p).~D(); },
      true,
  };
  template <class D>
  static constexpr Ops kHeap{
      [](const void* p, Args&&... a) -> R { return (*heapRef<D>(p))(std::forward<Args>(a)...); },
      [](const void* from, void* to) { ::new (to) D*(new D(*heapRef<D>(from))); },
      [](void* from, void* to) noexcept { ::new (to) D*(heapRef<D>(from)); },
      [](void* p) noexcept { delete heapRef<D>(p); },
      false,
  };

  void reset() noexcept {
    if (ops_) ops_->destroy(storage_);
    ops_ = nullptr;
  }

  alignas(std::max_align_t) mutable unsigned char storage_[Capacity];
  const Ops* ops_ = nullptr;
};

}  // namespace eng
