// Transform hierarchy and cached world matrices.
#include "engine/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {

// The product applies z first, then x, then y; toEuler undoes exactly this order, so the two must
// change together.
glm::quat Transform::fromEuler(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 Transform::toEuler(const glm::quat& qIn) {
  // Inverse of fromEuler (R = Ry * Rx * Rz); angles returned in [0, 360).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // m[col][row]
  const float sinX = -m[2][1];
  float x, y, z;
  // Near x = ±90 degrees the terms the other branch gives to atan2 shrink towards zero, and y and
  // z turn about one axis. The whole turn then goes to y: (90, 30, 10) reads back as (90, 20, 0).
  if (std::abs(sinX) < 0.99999f) {
    x = std::asin(std::clamp(sinX, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    x = sinX > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  auto wrap = [](float deg) {
    // fmod keeps the sign, so -90 becomes 270; a rounding error such as -0.0001 would become
    // 359.9999, which the last test turns into 0.
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 359.9995f) w = 0;
    return w;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

const glm::mat4& Transform::localToWorld() const {
  // The parent is brought up to date first, since that may raise its version_. Setters mark only
  // their own transform, so a descendant learns of a change above it here, by comparing versions
  // on its next read.
  const glm::mat4* parentWorld = parent_ ? &parent_->localToWorld() : nullptr;
  if (localStale_ || (parent_ && parentVersion_ != parent_->version_)) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    world_ = parentWorld ? *parentWorld * local : local;
    if (parent_) parentVersion_ = parent_->version_;
    localStale_ = false;
    ++version_;
  }
  return world_;
}

// Marked stale before the observer runs, so an observer that reads localToWorld gets the new
// matrix. Children's observers are not called from here.
void Transform::localChanged() {
  localStale_ = true;
  if (observer_) observer_->transformChanged(*this);
}
void Transform::setLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  localChanged();
}
void Transform::setLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  localChanged();
}
void Transform::setLocalScale(const glm::vec3& s) {
  localScale_ = s;
  localChanged();
}
glm::vec3 Transform::localEulerAngles() const { return toEuler(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { setLocalRotation(fromEuler(d)); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }
void Transform::setPosition(const glm::vec3& p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }
// Built from the rotations alone, not taken from the matrix, so scale never enters it.
glm::quat Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}
void Transform::setRotation(const glm::quat& q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
glm::vec3 Transform::eulerAngles() const { return toEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(fromEuler(d)); }
// A product per axis that ignores rotation: under a turned child of an unevenly scaled parent it
// only approximates the matrix's scale.
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(p, 1));
}

void Transform::translate(const glm::vec3& d, Space space) {
  if (space == Space::World)
    setPosition(position() + d);
  else
    setLocalPosition(localPosition_ + localRotation_ * d);
}

void Transform::rotate(const glm::vec3& axis, float degrees, Space space) {
  // Multiplying on the right turns about the transform's own axis, on the left about the world's.
  const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  if (space == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

// Leaves the cached matrix as it was: with no parent only localStale_ forces a rebuild, so the
// caller must follow with localChanged.
void Transform::detachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
}

void Transform::setParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->isChildOf(*this))) return;  // would make a cycle
  const bool wasActive = owner_.activeInHierarchy();
  glm::vec3 wp{};
  glm::quat wr{};
  glm::vec3 ws{};
  // Read before detaching, because all three are computed through the old parent.
  if (keepWorld) {
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  detachFromParent();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  if (keepWorld) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(wp) : wp;
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * wr) : wr;
    const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1);
    // World scale 6 under a parent scale of 2 gives 3; on an axis where the parent's scale is 0
    // the world value is kept, avoiding a division by zero.
    localScale_ =
        glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  // Needed even when the local values stay the same: the new parent's version may happen to equal
  // the stored parentVersion_.
  localChanged();
  owner_.refreshActiveTree();
  if (wasActive != owner_.activeInHierarchy()) owner_.propagateActive(owner_.activeInHierarchy());
}

// Each step takes the first child of that name and never goes back to try a namesake. An empty
// path returns this transform, and "a/" finds the same as "a".
Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_.name() == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

void Transform::setAsLastSibling() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  sib.push_back(this);
}

// Starts at the parent, so a transform is not its own child; setParent tests that case separately.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = parent_; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

}  // namespace eng
