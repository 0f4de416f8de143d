// A lock button: the first ball contact flattens it and runs its action once.
#pragma once
#include <functional>

#include "engine/core/core.h"

namespace rf {

class AnNuiObj : public eng::Component {
 public:
  void Init(std::function<void()> action) {
    action_ = std::move(action);
    hit_ = false;
  }
  void Hit() {
    if (hit_) return;
    hit_ = true;
    transform().setLocalScale({1, 0.3f, 1});
    auto action = std::move(action_);
    action_ = nullptr;
    if (action) action();
  }
  bool WasHit() const { return hit_; }
  void onReuse() override {  // the pool put the flattened scale back
    action_ = nullptr;
    hit_ = false;
  }

 private:
  std::function<void()> action_;
  bool hit_ = false;
};

}  // namespace rf
