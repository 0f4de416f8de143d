// An obstacle or wall spinning about the vertical axis at a constant speed (degrees per second).
#pragma once
#include "engine/core/core.h"

namespace rf {

class RotateObj : public eng::Component {
 public:
  float speed = 180.0f;

  void start() override {
    builtSpeed_ = speed;
    if (world().random().range(0, 2) == 1) speed = -speed;
  }
  void onReuse() override { speed = builtSpeed_; }  // start() draws the direction again
  void fixedUpdate(float dt) override { transform().rotate({0, 1, 0}, speed * dt, eng::Space::Self); }

 private:
  float builtSpeed_ = 180.0f;
};

}  // namespace rf
