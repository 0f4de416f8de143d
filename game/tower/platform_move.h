// A broken ring piece flying away: out and up for 0.2 s, then falling ever faster; gone after 4.2 s.
#pragma once
#include "engine/core/core.h"

namespace rf {

class PlatformMove : public eng::Component {
 public:
  float timer = 0.2f;
  float speed = 5.0f;
  glm::vec3 direction{0, 0.7f, 1.0f};

  void update(float dt) override {
    const glm::vec3 dir = timer > 0 ? direction : glm::vec3(0, -1, 0);
    transform().translate(dir * speed * dt, eng::Space::Self);
    timer -= dt;
    if (timer < -4.0f) world().destroy(&gameObject());
    speed += 2.0f * dt;
  }
};

}  // namespace rf
