// The physics module: rigid bodies (dynamic spheres, kinematic anything), colliders (sphere, box,
// arc prism, cylinder), triggers, named layers and ray casts, stepped by the PhysicsWorld system.
// Units: world units, seconds, degrees; masses are relative (impulse = velocity change x mass).
#pragma once
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace eng {

class PhysicsWorld;
class RigidBody;

// ---- Layers: GameObject::layer() is a bit index 0..31; masks are sets of those bits.

constexpr int kLayerCount = 32;
constexpr int kIgnoreRaycastLayer = 2;
constexpr std::uint32_t kAllLayers = 0xffffffffu;
constexpr std::uint32_t kDefaultRaycastMask = kAllLayers & ~(1u << kIgnoreRaycastLayer);

inline constexpr std::uint32_t layerBit(int layer) { return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u; }
// Names for layers, shared by the whole program. Built in: 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI"; the others are free to name. False (and a log line)
// for a layer outside 0..31 or a name already used by another layer.
bool setLayerName(int layer, std::string name);
// The layer of a name, or -1.
int layerIndex(std::string_view name);
// The name of a layer ("" when unnamed or out of range).
const std::string& layerName(int layer);
// The mask of the named layers; an unknown name is logged and left out.
std::uint32_t layerMask(std::initializer_list<std::string_view> names);
inline std::uint32_t layerMask(std::string_view name) { return layerMask({name}); }

// ---- Colliders

enum class ColliderKind { Sphere, Box, Arc, Cylinder };

// A shape on its object's node, in that node's local space; it follows the node as it moves,
// turns or scales. Triggers report overlaps and block nothing. The object's tag and layer are
// what callers read to tell colliders apart. Inactive objects and disabled colliders take no part.
class Collider : public Component {
 public:
  ColliderKind kind() const { return kind_; }
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);
  // The rigid body on the same object, if any.
  RigidBody* attachedBody() const;

  // World-space point tests against the shape as it stands now.
  bool containsPoint(const glm::vec3& worldPoint) const;
  // Nearest point of the surface (the point itself when it lies inside).
  glm::vec3 closestPoint(const glm::vec3& worldPoint) const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  Collider(ColliderKind kind, bool trigger) : kind_(kind), trigger_(trigger) {}
  void shapeChanged();  // a size or offset changed: the index must learn it

 private:
  friend class PhysicsWorld;
  ColliderKind kind_;
  bool trigger_;
  PhysicsWorld* physics_ = nullptr;  // set while registered
  int slot_ = -1;
};

struct SphereColliderDesc {
  float radius = 0.5f;
  glm::vec3 center{0.0f};
  bool isTrigger = false;
};
class SphereCollider final : public Collider {
 public:
  SphereCollider() : SphereCollider(SphereColliderDesc{}) {}
  explicit SphereCollider(const SphereColliderDesc& d);
  float radius() const { return radius_; }
  void setRadius(float r);
  const glm::vec3& center() const { return center_; }
  void setCenter(const glm::vec3& c);

 private:
  float radius_;
  glm::vec3 center_;
};

struct BoxColliderDesc {
  glm::vec3 size{1.0f};  // full edge lengths along the node's axes
  glm::vec3 center{0.0f};
  bool isTrigger = false;
};
class BoxCollider final : public Collider {
 public:
  BoxCollider() : BoxCollider(BoxColliderDesc{}) {}
  explicit BoxCollider(const BoxColliderDesc& d);
  const glm::vec3& size() const { return size_; }
  void setSize(const glm::vec3& s);
  const glm::vec3& center() const { return center_; }
  void setCenter(const glm::vec3& c);

 private:
  glm::vec3 size_;
  glm::vec3 center_;
};

// A ring piece: the part of an annulus about the local y axis between `startAngle` and
// `startAngle + span` (degrees; yaw 0 = local +z, positive toward +x), `thickness` tall,
// centred on local y = `yOffset`. A span of 360 or more is a whole annulus.
struct ArcColliderDesc {
  float innerRadius = 0;
  float outerRadius = 1;
  float startAngle = 0;
  float span = 45;
  float thickness = 0.1f;
  float yOffset = 0;
  bool isTrigger = false;
};
class ArcCollider final : public Collider {
 public:
  ArcCollider() : ArcCollider(ArcColliderDesc{}) {}
  explicit ArcCollider(const ArcColliderDesc& d);
  const ArcColliderDesc& desc() const { return desc_; }
  void setDesc(const ArcColliderDesc& d);

 private:
  ArcColliderDesc desc_;
};

// An upright cylinder along the local y axis.
struct CylinderColliderDesc {
  float radius = 0.5f;
  float height = 1;
  glm::vec3 center{0.0f};
  bool isTrigger = false;
};
class CylinderCollider final : public Collider {
 public:
  CylinderCollider() : CylinderCollider(CylinderColliderDesc{}) {}
  explicit CylinderCollider(const CylinderColliderDesc& d);
  const CylinderColliderDesc& desc() const { return desc_; }
  void setDesc(const CylinderColliderDesc& d);

 private:
  CylinderColliderDesc desc_;
};

// ---- Rigid bodies

enum class BodyType {
  Dynamic,    // moved by gravity, velocity and contacts; its collider must be a SphereCollider
  Kinematic,  // moved only by its node; its colliders block dynamic bodies
};

// Axes of world space along which the solver never moves a dynamic body: gravity, impulses and
// contacts leave its position there as it is. Placing the node by hand still moves it.
enum BodyConstraints : std::uint8_t {
  kFreeBody = 0,
  kFreezePositionX = 1,
  kFreezePositionY = 2,
  kFreezePositionZ = 4,
};

struct RigidBodyDesc {
  BodyType type = BodyType::Dynamic;
  float mass = 1;
  bool useGravity = true;
  float drag = 0;                            // linear damping per second
  glm::vec3 velocity{0.0f};                  // units per second
  std::uint32_t collisionMask = kAllLayers;  // layers of the colliders it collides with
  std::uint8_t constraints = kFreeBody;      // BodyConstraints flags
};

class RigidBody final : public Component {
 public:
  RigidBody() : RigidBody(RigidBodyDesc{}) {}
  explicit RigidBody(const RigidBodyDesc& d);

  BodyType type() const { return type_; }
  bool isKinematic() const { return type_ == BodyType::Kinematic; }
  // Becoming kinematic stops the body (velocity zero); becoming dynamic lets it fall from rest.
  void setKinematic(bool kinematic);

  float mass() const { return mass_; }
  void setMass(float mass);  // > 0
  const glm::vec3& velocity() const { return velocity_; }
  void setVelocity(const glm::vec3& unitsPerSecond) { velocity_ = unitsPerSecond * freeAxes(); }
  // An instantaneous push: velocity change = impulse / mass. Kinematic bodies ignore it.
  void addImpulse(const glm::vec3& impulse);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on) { useGravity_ = on; }
  float drag() const { return drag_; }
  void setDrag(float perSecond) { drag_ = perSecond < 0 ? 0 : perSecond; }
  std::uint32_t collisionMask() const { return collisionMask_; }
  void setCollisionMask(std::uint32_t mask) { collisionMask_ = mask; }
  std::uint8_t constraints() const { return constraints_; }
  // Freezing an axis also drops the velocity along it.
  void setConstraints(std::uint8_t flags);
  // 1 along each axis the body may move on, 0 along the frozen ones.
  glm::vec3 freeAxes() const {
    return {constraints_ & kFreezePositionX ? 0.0f : 1.0f, constraints_ & kFreezePositionY ? 0.0f : 1.0f,
            constraints_ & kFreezePositionZ ? 0.0f : 1.0f};
  }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  BodyType type_;
  float mass_;
  bool useGravity_;
  float drag_;
  glm::vec3 velocity_;
  std::uint32_t collisionMask_;
  std::uint8_t constraints_;
  PhysicsWorld* physics_ = nullptr;  // set while registered
};

// ---- Contacts and queries

// What each side of a new contact is told. Both objects hear of it, each with the other side.
struct Collision {
  Collider* collider = nullptr;      // this side's own collider
  Collider* other = nullptr;         // the collider touched
  GameObject* gameObject = nullptr;  // the other collider's object
  RigidBody* body = nullptr;         // the other side's rigid body, if any
  glm::vec3 point{0.0f};             // world contact point, on the solid's surface
  glm::vec3 normal{0, 1, 0};         // unit, pointing from the other side toward this one
  glm::vec3 relativeVelocity{0.0f};  // this side's velocity minus the other's, units/s
};

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0, 1, 0};  // outward normal of the face hit
  float distance = 0;         // world units from the origin
  Collider* collider = nullptr;
  GameObject& gameObject() const { return collider->gameObject(); }
  Transform& transform() const { return collider->transform(); }
};

enum class TriggerHits { Hit, Ignore };

struct PhysicsSettings {
  glm::vec3 gravity{0, -9.81f, 0};  // units/s^2
  // Bodies closer than this to a surface are still touching it (keeps resting contacts alive).
  float contactOffset = 1e-3f;
  // A dynamic sphere moves at most half its radius per substep, up to this many substeps.
  int maxSubsteps = 32;
};

// The physics system. Add it to the World before creating colliders; each fixed step (after the
// components' fixedUpdate) it moves the dynamic bodies, keeps them out of solid colliders, then
// reports each new contact (onCollisionStart) and each new trigger overlap (onTriggerEnter).
// Callbacks may destroy, deactivate, move or add anything: later reports of the same step are
// dropped when either side has gone meanwhile. Dynamic spheres do not meet each other; moving
// colliders are met where they stand at each step (their motion is not swept). Nothing is
// passed through below maxSubsteps x radius / 2 per step (0.1 radius: 96 units/s).
class PhysicsWorld final : public System {
 public:
  explicit PhysicsWorld(const PhysicsSettings& settings = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  const glm::vec3& gravity() const;
  void setGravity(const glm::vec3& unitsPerSecondSquared);
  const PhysicsSettings& settings() const;

  // Nearest collider hit by the ray within maxDistance world units (INFINITY: no limit) on the
  // layers of layerMask. Colliders that contain the origin are not hit; triggers are, unless
  // told otherwise. The direction need not be unit length; a zero direction hits nothing.
  std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = INFINITY,
                                    std::uint32_t layerMask = kDefaultRaycastMask,
                                    TriggerHits triggers = TriggerHits::Hit);

  // Brings the collider index up to date with moved, turned or reparented nodes. Steps and
  // queries call it themselves.
  void syncTransforms();
  // Indexed transforms report their own local changes; this says the same of `t` by hand
  // (O(1), ignored unless it is indexed).
  void transformChanged(const Transform& t);
  std::size_t colliderCount() const;
  std::size_t bodyCount() const;
  // Room for `count` colliders registered at once, so that registering them (a level handing
  // out its pooled pieces) allocates nothing.
  void reserveColliders(std::size_t count);

  // System hooks.
  void fixedStep(World& world, float dt) override;
  void objectDestroyed(GameObject& object) override;

  // Called by the components.
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void colliderChanged(Collider& c);
  void addBody(RigidBody& b);
  void removeBody(RigidBody& b);

 private:
  struct State;
  void stepBody(RigidBody& b, float dt);
  void collectEvents();
  void dispatch();
  std::unique_ptr<State> s_;
};

}  // namespace eng
