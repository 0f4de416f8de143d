// The ball: a body under gravity whose contacts decide everything — a bounce on a solid
// piece, breaking the top ring, pressing a lock button, taking a coin, or death.
#pragma once
#include <string>

#include "engine/core/core.h"

namespace eng {
class RigidBody;
}

namespace rf {

// The template of the shield a revived ball wears.
inline constexpr const char* kShieldTemplate = "Shield";

class BallController : public eng::Component {
 public:
  // Template data.
  eng::RigidBody* m_Rigidbody = nullptr;
  float jumpForce = 5;
  eng::Transform* aniTransform = nullptr;
  eng::AnimationCurve donghuaAnimation;
  std::string effectName;
  int colorId = 0;
  eng::GameObject* bodyObj = nullptr;
  std::string shieldObj;  // template name

  // State.
  bool jumping = false;
  bool squashing = false;
  float squashTime = 0;
  glm::vec3 squashScale{1};
  bool wudi = false;
  float wudiTime = 0;
  bool blinkShown = false;
  float blinkLevel = 0;
  bool hasShield = false;
  eng::Ref<eng::GameObject> shieldInstance;

  void fixedUpdate(float dt) override;
  void update(float dt) override;
  void onCollisionStart(const eng::Collision& c) override;
  void onTriggerEnter(eng::Collider& trigger) override;
  void onDestroy() override;

  void GetLife();
  void Bounce();

  // A caged display ball only bounces: it neither scores nor dies.
  void setCaged(bool caged) { caged_ = caged; }
  bool caged() const { return caged_; }

 private:
  bool caged_ = false;
};

}  // namespace rf
