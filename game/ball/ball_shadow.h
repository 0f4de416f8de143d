// The ball's shadow on the surface below, growing as the ball rises; also rolls the ball when
// the tower turns.
#pragma once
#include "engine/core/core.h"

namespace rf {

class BallShadow : public eng::Component {
 public:
  std::uint32_t m_LayerMask = ~0u;
  eng::Ref<eng::GameObject> shadowObject;
  static constexpr glm::vec3 shadowTempPos{0, 0.02f, 0};  // the shadow's lift off the surface
  glm::vec3 nearScale{0.2f};
  glm::vec3 farScale{0.4f};

  void onCreate() override;
  void update(float dt) override;
  void onDestroy() override;
  void RotateBall(float delta);
  // A ball built ahead and kept out of sight (the caged ball until the cage shows) hides its
  // shadow and stays out of the turning tower's roll; shown, it gets both back as if just built.
  void SetShown(bool shown);
};

}  // namespace rf
