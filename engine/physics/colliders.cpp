// Collider components: registration with the physics world, their shapes in node space and in
// world space.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider_index.h"
#include "engine/physics/physics.h"

namespace eng {

namespace {
// Turns collider components into plain geometry and ties their enable, disable and destroy hooks
// to the physics world. localShapeBound gives a height range and radial reach in the node's
// unscaled space. makePose splits the node's matrix into unit axes, position and axis lengths, and
// scaledShape works those lengths into the shape, which the point tests then query in local space.
// Setters store their value first and then call shapeChanged, which does nothing while the
// collider is unregistered.
float maxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }
// How much a round shape may stick out of its unscaled bound once the node's uneven scale
// rounds it to its largest axis.
float unevenness(float a, float b) {
  const float lo = std::min(std::abs(a), std::abs(b));
  // Scales of 3 and 1 give 3. A zero axis has no finite ratio, so it yields 1 instead of dividing
  // by zero.
  return lo > 0 ? maxAbs(a, b) / lo : 1.0f;
}
}  // namespace

namespace phys {

// The scale enters this bound only as a ratio between axes, so uniform scaling leaves it
// unchanged. Here lo and hi are local heights, and radial is the reach from the local y axis.
YBound localShapeBound(const Collider& c, const glm::vec3& s) {
  YBound b;
  switch (c.kind()) {
    case ColliderKind::Sphere: {
      const auto& sc = static_cast<const SphereCollider&>(c);
      // The largest pairwise ratio is the longest axis over the shortest. Scale (1, 2, 4) gives 4,
      // so radius 0.5 counts as 2 here; times the shortest axis, 1, that still covers the radius
      // of 2 that scaledShape produces.
      const float k = std::max(unevenness(s.x, s.y), std::max(unevenness(s.y, s.z), unevenness(s.x, s.z)));
      const float r = sc.radius() * k;
      b.lo = sc.center().y - r;
      b.hi = sc.center().y + r;
      b.radial = glm::length(glm::vec2(sc.center().x, sc.center().z)) + r;
      break;
    }
    case ColliderKind::Box: {
      const auto& bc = static_cast<const BoxCollider&>(c);
      const glm::vec3 h = glm::abs(bc.size()) * 0.5f;
      b.lo = bc.center().y - h.y;
      b.hi = bc.center().y + h.y;
      // The centre's distance from the axis plus the half diagonal reaches the farthest corner
      // whichever way the centre lies. Half sizes 3 and 4 add 5.
      b.radial = glm::length(glm::vec2(bc.center().x, bc.center().z)) + glm::length(glm::vec2(h.x, h.z));
      break;
    }
    case ColliderKind::Arc: {
      const ArcColliderDesc& d = static_cast<const ArcCollider&>(c).desc();
      const float h = std::abs(d.thickness) * 0.5f;
      b.lo = d.yOffset - h;
      b.hi = d.yOffset + h;
      // The angular range is ignored, so this covers the whole ring, and taking the larger radius
      // makes the order of the two irrelevant. Height needs no such factor because y scales on its
      // own.
      b.radial = std::max(d.outerRadius, d.innerRadius) * unevenness(s.x, s.z);
      break;
    }
    case ColliderKind::Cylinder: {
      const CylinderColliderDesc& d = static_cast<const CylinderCollider&>(c).desc();
      const float h = std::abs(d.height) * 0.5f;
      b.lo = d.center.y - h;
      b.hi = d.center.y + h;
      b.radial = glm::length(glm::vec2(d.center.x, d.center.z)) + d.radius * unevenness(s.x, s.z);
      break;
    }
  }
  return b;
}

Shape scaledShape(const Collider& c, const glm::vec3& s) {
  Shape out;
  switch (c.kind()) {
    case ColliderKind::Sphere: {
      const auto& sc = static_cast<const SphereCollider&>(c);
      out.kind = ShapeKind::Sphere;
      out.sphere.center = sc.center() * s;
      // A sphere has to stay round, so the longest axis decides: scale (1, 2, 3) turns radius 0.5
      // into 1.5.
      out.sphere.radius = sc.radius() * std::max(maxAbs(s.x, s.y), std::abs(s.z));
      break;
    }
    case ColliderKind::Box: {
      const auto& bc = static_cast<const BoxCollider&>(c);
      out.kind = ShapeKind::Box;
      out.box.center = bc.center() * s;
      // Taking the absolute value after the product keeps half sizes from going negative, as the
      // clamp in the box's closestSurface needs low and high bounds in order.
      out.box.halfSize = glm::abs(bc.size() * s) * 0.5f;
      break;
    }
    case ColliderKind::Arc: {
      const ArcColliderDesc& d = static_cast<const ArcCollider&>(c).desc();
      const float m = maxAbs(s.x, s.z);
      const float h = std::abs(d.thickness) * 0.5f;
      out.kind = ShapeKind::Arc;
      // The offset and the thickness stretch together: yOffset 1, thickness 0.2 and y scale 2 give
      // 1.8 to 2.2. makePose passes lengths, so the scale cannot be negative there and swap the
      // two heights.
      out.arc = makeArc(d.innerRadius * m, d.outerRadius * m, d.startAngle, d.span, (d.yOffset - h) * s.y,
                        (d.yOffset + h) * s.y);
      break;
    }
    case ColliderKind::Cylinder: {
      const CylinderColliderDesc& d = static_cast<const CylinderCollider&>(c).desc();
      out.kind = ShapeKind::Cylinder;
      out.cylinder.center = d.center * s;
      out.cylinder.radius = d.radius * maxAbs(s.x, s.z);
      out.cylinder.halfHeight = std::abs(d.height * s.y) * 0.5f;
      break;
    }
  }
  return out;
}

ColliderPose makePose(const Collider& c) {
  const glm::mat4& m = c.transform().localToWorld();
  ColliderPose p;
  glm::vec3 scale;
  for (int i = 0; i < 3; ++i) {
    // Column i is where local axis i points in the parent of all nodes. Its length becomes the
    // scale, and a mirrored axis keeps its flipped direction in rot, not in the scale.
    const glm::vec3 axis(m[i]);
    scale[i] = glm::length(axis);
    glm::vec3 unit(0);
    unit[i] = 1;
    // An axis flattened to zero length has no direction; the plain unit axis stands in so that no
    // division by zero gets into the rotation.
    p.rot[i] = scale[i] > 0 ? axis / scale[i] : unit;
  }
  p.pos = glm::vec3(m[3]);
  p.shape = scaledShape(c, scale);
  return p;
}

}  // namespace phys

void Collider::setTrigger(bool trigger) { trigger_ = trigger; }

RigidBody* Collider::attachedBody() const { return gameObject().getComponent<RigidBody>(); }

bool Collider::containsPoint(const glm::vec3& worldPoint) const {
  const phys::ColliderPose p = phys::makePose(*this);
  return phys::contains(p.shape, p.toLocal(worldPoint));
}

glm::vec3 Collider::closestPoint(const glm::vec3& worldPoint) const {
  const phys::ColliderPose p = phys::makePose(*this);
  const glm::vec3 local = p.toLocal(worldPoint);
  // closestSurface would move an inside point out to the boundary, so the inside case has to be
  // answered first.
  if (phys::contains(p.shape, local)) return worldPoint;
  return p.toWorld(phys::closestSurface(p.shape, local).point);
}

void Collider::onEnable() {
  if (physics_) return;
  if (auto* pw = world().system<PhysicsWorld>()) {
    pw->addCollider(*this);
  } else {
    // The flag is shared by every collider in the program, so only the first one made without a
    // world is named in the log.
    static bool warned = false;
    if (!warned)
      log::warn("physics: collider \"" + gameObject().name() +
                "\" made with no PhysicsWorld in the world; it stays inert");
    warned = true;
  }
}

void Collider::onDisable() {
  if (physics_) physics_->removeCollider(*this);
}

void Collider::onDestroy() {
  // After onDisable has unregistered the collider, physics_ is null and this does nothing.
  if (physics_) physics_->removeCollider(*this);
}

void Collider::shapeChanged() {
  if (physics_) physics_->colliderChanged(*this);
}

SphereCollider::SphereCollider(const SphereColliderDesc& d)
    : Collider(ColliderKind::Sphere, d.isTrigger), radius_(d.radius), center_(d.center) {}
void SphereCollider::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}
void SphereCollider::setCenter(const glm::vec3& c) {
  center_ = c;
  shapeChanged();
}

BoxCollider::BoxCollider(const BoxColliderDesc& d)
    : Collider(ColliderKind::Box, d.isTrigger), size_(d.size), center_(d.center) {}
void BoxCollider::setSize(const glm::vec3& s) {
  size_ = s;
  shapeChanged();
}
void BoxCollider::setCenter(const glm::vec3& c) {
  center_ = c;
  shapeChanged();
}

ArcCollider::ArcCollider(const ArcColliderDesc& d) : Collider(ColliderKind::Arc, d.isTrigger), desc_(d) {}
void ArcCollider::setDesc(const ArcColliderDesc& d) {
  desc_ = d;
  // isTrigger() reads the base class's flag, not desc_, so the new value has to be copied across.
  setTrigger(d.isTrigger);
  shapeChanged();
}

CylinderCollider::CylinderCollider(const CylinderColliderDesc& d)
    : Collider(ColliderKind::Cylinder, d.isTrigger), desc_(d) {}
void CylinderCollider::setDesc(const CylinderColliderDesc& d) {
  desc_ = d;
  setTrigger(d.isTrigger);
  shapeChanged();
}

}  // namespace eng
