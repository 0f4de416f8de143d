// Rigid bodies: mass, velocity, impulses and registration with the physics world.
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"

namespace eng {

// Holds a body's mass, velocity and limits, and registers it with the physics world as the
// component is enabled and disabled. Mass stays above 0 so that addImpulse can divide by it, and
// velocity is masked by freeAxes so that frozen axes carry none.
RigidBody::RigidBody(const RigidBodyDesc& d)
    : type_(d.type),
      mass_(d.mass > 0 ? d.mass : 1.0f),
      useGravity_(d.useGravity),
      drag_(d.drag < 0 ? 0 : d.drag),
      velocity_(d.type == BodyType::Kinematic ? glm::vec3(0) : d.velocity),
      collisionMask_(d.collisionMask),
      constraints_(0) {
  if (!(d.mass > 0)) log::error("physics: rigid body mass must be above 0; using 1");
  // Comes after velocity_ is set, so it also trims the starting velocity: (1, 2, 3) with Y frozen
  // becomes (1, 0, 3).
  setConstraints(d.constraints);
}

void RigidBody::setConstraints(std::uint8_t flags) {
  constraints_ = flags & (kFreezePositionX | kFreezePositionY | kFreezePositionZ);
  velocity_ *= freeAxes();
}

void RigidBody::setKinematic(bool kinematic) {
  type_ = kinematic ? BodyType::Kinematic : BodyType::Dynamic;
  if (kinematic) velocity_ = glm::vec3(0);
}

void RigidBody::setMass(float mass) {
  // The negated test also refuses NaN.
  if (!(mass > 0)) {
    log::error("physics: rigid body mass must be above 0 (\"" + gameObject().name() + "\"); kept " +
               std::to_string(mass_));
    return;
  }
  mass_ = mass;
}

void RigidBody::addImpulse(const glm::vec3& impulse) {
  if (type_ == BodyType::Kinematic) return;
  // An impulse of 6 on mass 2 adds 3.
  velocity_ += impulse / mass_ * freeAxes();
}

void RigidBody::onEnable() {
  if (physics_) return;
  // Without a PhysicsWorld the body stays unregistered, and physics_ remains null.
  if (auto* pw = world().system<PhysicsWorld>()) pw->addBody(*this);
}

void RigidBody::onDisable() {
  if (physics_) physics_->removeBody(*this);
}

void RigidBody::onDestroy() {
  if (physics_) physics_->removeBody(*this);
}

}  // namespace eng
