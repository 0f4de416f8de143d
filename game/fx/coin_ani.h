// A coin standing on a ring: endless bob (+0.25 up and back) and a slow spin.
#pragma once
#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace rf {

class CoinAni : public eng::Component {
 public:
  void onCreate() override {
    // Local, so the bob rides along as the tower turns and rises.
    eng::tween::moveLocalY(transform(), 0.25f).relative().ease(eng::Ease::Linear).loopPingPong().delay(0.1f);
  }
  void update(float) override { transform().rotate({0, 1, 0}, 2.0f, eng::Space::Self); }
};

}  // namespace rf
