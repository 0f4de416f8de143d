// Destroys its object a while (scaled seconds) after it wakes: right after it is made, or when
// its pool hands it out.
#pragma once
#include "engine/core/core.h"

namespace rf {

class DestroyAfter : public eng::Component {
 public:
  explicit DestroyAfter(float seconds) : seconds_(seconds) {}
  void onEnable() override {
    if (armed_) return;
    armed_ = true;
    eng::World& w = world();
    w.scheduler().after(seconds_, [&w, ref = gameObject().ref()] {
      if (eng::GameObject* g = ref.get()) w.destroy(g);
    });
  }
  void onReuse() override { armed_ = false; }

 private:
  float seconds_;
  bool armed_ = false;
};

}  // namespace rf
