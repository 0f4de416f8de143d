// Gives a pooled effect back to its pool a while after it was switched on, so bursts do not
// pile up as live objects.
#pragma once
#include "engine/core/core.h"
#include "game/fx/pool_manager.h"

namespace rf {

class AutoReturn : public eng::Component {
 public:
  explicit AutoReturn(float seconds) : seconds_(seconds) {}
  void onEnable() override { left_ = seconds_; }
  void update(float dt) override {
    left_ -= dt;
    if (left_ <= 0) PoolManager::Instance().Release(&gameObject());
  }

 private:
  float seconds_;
  float left_ = 0;
};

}  // namespace rf
