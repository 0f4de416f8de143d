// A broken ring piece flying away: out and up for 0.2 s, then falling ever faster and shrinking
// away; gone after 4.2 s.
#pragma once
#include <algorithm>

#include "engine/core/core.h"

namespace rf {

class PlatformMove : public eng::Component {
 public:
  float timer = 0.2f;
  float speed = 5.0f;
  glm::vec3 direction{0, 0.7f, 1.0f};

  // The falling piece shrinks away in this many seconds, so the pieces of the last ring do not
  // crowd the goal ring rising into their place (they still fall until destroyed).
  static constexpr float kShrinkSeconds = 0.45f;

  // Its first use keeps what the template set; a piece handed out again starts from that.
  void start() override {
    if (!kept_) {
      kept_ = true;
      built_ = {timer, speed, direction};
    }
  }
  void onReuse() override {
    if (kept_) {
      timer = built_.timer;
      speed = built_.speed;
      direction = built_.direction;
    }
    sized_ = false;
  }

  void update(float dt) override {
    if (!sized_) {
      sized_ = true;
      size_ = transform().localScale();
    }
    const glm::vec3 dir = timer > 0 ? direction : glm::vec3(0, -1, 0);
    transform().translate(dir * speed * dt, eng::Space::Self);
    timer -= dt;
    if (timer < 0) transform().setLocalScale(size_ * std::max(0.0f, 1.0f + timer / kShrinkSeconds));
    if (timer < -4.0f) world().destroy(&gameObject());
    speed += 2.0f * dt;
  }

 private:
  bool sized_ = false;
  glm::vec3 size_{1.0f};
  struct Built {
    float timer, speed;
    glm::vec3 direction;
  };
  bool kept_ = false;
  Built built_{};
};

}  // namespace rf
