// A coin standing on a ring: endless bob (+0.25 up and back) and a slow spin.
#pragma once
#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace rf {

class CoinAni : public eng::Component {
 public:
  // The bob starts when the coin first wakes: right after it is made, or when its pool hands
  // it out (a coin waiting in a pool must not drift from where it will be placed).
  void onEnable() override {
    if (bobbing_) return;
    bobbing_ = true;
    // Local, so the bob rides along as the tower turns and rises.
    eng::tween::moveLocalY(transform(), 0.25f).relative().ease(eng::Ease::Linear).loopPingPong().delay(0.1f);
  }
  void onReuse() override { bobbing_ = false; }  // the last bob went with the last use
  void update(float) override { transform().rotate({0, 1, 0}, 2.0f, eng::Space::Self); }

 private:
  bool bobbing_ = false;
};

}  // namespace rf
