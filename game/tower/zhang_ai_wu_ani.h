// An obstacle growing out of the ring: its height follows a curve from 0.
#pragma once
#include "engine/core/core.h"

namespace rf {

class ZhangAiWuAni : public eng::Component {
 public:
  eng::AnimationCurve ani;
  float time = 0;
  glm::vec3 baseScale{1};

  void start() override {
    baseScale = transform().localScale();
    transform().setLocalScale({baseScale.x, 0, baseScale.z});
  }
  void onReuse() override { time = 0; }  // the pool put the scale back; start() reads it again
  void update(float dt) override {
    time += 2.0f * dt;
    transform().setLocalScale({baseScale.x, ani.evaluate(time), baseScale.z});
  }
};

}  // namespace rf
