// A flying coin: from where it was taken to the HUD's coin counter (or a given target) in
// 2/3 s, swaying sideways and spinning; on arrival it pays one coin. A flight cut short (the
// scene unloads under it, or its pool takes it back) pays its coin there and then.
#pragma once
#include "engine/core/core.h"

namespace rf {

class CoinMove : public eng::Component {
 public:
  eng::Transform* child = nullptr;
  glm::vec3 targetScale{0.5f};
  float progress = 0;
  glm::vec3 startPos{0};
  glm::vec3 targetPos{0};
  eng::AnimationCurve swayCurve;
  glm::vec3 childOffset{0};
  bool swayRight = true;

  CoinMove() { swayCurve.reserve(4); }  // Init draws four keys on every flight
  void Init(glm::vec3 start, glm::vec3 target);
  void update(float dt) override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void PayCutFlight();
  bool flying_ = false;  // started and not yet paid
};

}  // namespace rf
