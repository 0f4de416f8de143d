// Transforms: local placement, parent and children, world matrices recomputed on read.
// Space: x right, y up, z forward (away from the camera); angles in degrees; a positive yaw
// turns +z toward +x. Euler angles apply roll (z), then pitch (x), then yaw (y).
#pragma once
#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/object_storage.h"

namespace eng {

class GameObject;
class Transform;
enum class Space { Self, World };
using TransformList = std::vector<Transform*, storage::Allocator<Transform*>>;

// Hears every change of a transform's own local placement or parent (not an ancestor's).
class TransformObserver {
 public:
  virtual void transformChanged(Transform& t) = 0;
  // Another observer took the transform's place (and its word, see Transform::setObserver).
  virtual void observerReplaced(Transform&) {}

 protected:
  ~TransformObserver() = default;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  // Hierarchy. keepWorld = true keeps the world placement, false keeps the local one.
  Transform* parent() const { return parent_; }
  void setParent(Transform* parent, bool keepWorld = true);
  std::size_t childCount() const { return children_.size(); }
  Transform* child(std::size_t index) const { return children_[index]; }
  const TransformList& children() const { return children_; }
  // Room for `count` children, so attaching them while a level runs does not allocate. Room
  // asked for one more at a time (a pool's holder, as each instance is made) doubles rather than
  // copying the list at every step.
  void reserveChildren(std::size_t count) {
    if (count > children_.capacity()) children_.reserve(std::max(count, 2 * children_.capacity()));
  }
  // A child by a path of names separated by '/' ("Move/Ball3"), inactive ones included.
  Transform* find(std::string_view path) const;
  void setAsLastSibling();
  bool isChildOf(const Transform& ancestor) const;
  Transform& root();

  // Local placement (relative to the parent).
  const glm::vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const glm::vec3& p);
  const glm::quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const glm::quat& q);
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalScale(const glm::vec3& s);
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);

  // World placement.
  glm::vec3 position() const;
  void setPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void setRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;
  const glm::mat4& localToWorld() const;
  glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }

  glm::vec3 forward() const { return glm::normalize(rotation() * glm::vec3(0, 0, 1)); }
  glm::vec3 up() const { return glm::normalize(rotation() * glm::vec3(0, 1, 0)); }
  glm::vec3 right() const { return glm::normalize(rotation() * glm::vec3(1, 0, 0)); }

  glm::vec3 transformPoint(const glm::vec3& p) const { return glm::vec3(localToWorld() * glm::vec4(p, 1)); }
  glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 transformDirection(const glm::vec3& d) const { return rotation() * d; }

  void translate(const glm::vec3& delta, Space space = Space::Self);
  // Turns by `degrees` about `axis` (own axes for Self, world axes for World).
  void rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);

  // Changes whenever this transform's world matrix may have changed (own or an ancestor's
  // change). Reading it brings the matrix up to date.
  std::uint32_t revision() const {
    localToWorld();
    return version_;
  }
  // One observer per transform (the physics index); nullptr clears it. The observer may keep a
  // word of its own here, its record of this transform, so finding it needs no lookup table.
  // The observer replaced hears of it first.
  void setObserver(TransformObserver* observer, void* data = nullptr) {
    if (observer_ && observer_ != observer) observer_->observerReplaced(*this);
    observer_ = observer;
    observerData_ = data;
  }
  TransformObserver* observer() const { return observer_; }
  void* observerData() const { return observerData_; }

  // Euler helpers shared with the rest of the engine (degrees, roll-pitch-yaw order above).
  static glm::quat fromEuler(const glm::vec3& degrees);
  static glm::vec3 toEuler(const glm::quat& q);

 private:
  friend class GameObject;
  friend class World;
  void localChanged();
  void detachFromParent();

  GameObject& owner_;
  Transform* parent_ = nullptr;
  TransformList children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1.0f};
  // World matrices are pulled: a change marks only its own transform stale, and a read
  // recomputes the matrix when it or the parent's matrix it was made from is out of date. So
  // turning the tower costs the same whatever hangs below it.
  mutable glm::mat4 world_{1.0f};
  mutable std::uint32_t version_ = 0;        // bumps each time world_ is recomputed
  mutable std::uint32_t parentVersion_ = 0;  // the parent's version world_ was made from
  mutable bool localStale_ = true;
  TransformObserver* observer_ = nullptr;
  void* observerData_ = nullptr;
};

}  // namespace eng
