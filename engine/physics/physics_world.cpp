// The physics world: registration of colliders and bodies, ray casts, and handing out the
// contacts and trigger overlaps found by a step.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_state.h"

namespace eng {

// Registers colliders and bodies, answers ray casts and delivers the events a step has queued.
// Registration links both ways: the component's physics_ (and a collider's slot_) on one side, the
// index record or body list on the other, and the two are set and cleared together. Unregistering
// also drops the remembered contact and trigger pairs, because they hold raw pointers. Ray casts
// sync the index first, and dispatch checks both sides of an event again around callbacks, which
// may unregister either one.
PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : s_(std::make_unique<State>()) {
  s_->settings = settings;
  // Keeps a zero or negative setting from reaching the step as a substep count.
  if (s_->settings.maxSubsteps < 1) s_->settings.maxSubsteps = 1;
  s_->bodies.reserve(16);
  s_->contacts.reserve(16);
  s_->triggers.reserve(16);
  s_->touches.reserve(64);
  s_->triggerTouches.reserve(16);
  s_->nextPairs.reserve(32);
  s_->candidates.reserve(256);
  s_->events.reserve(32);
}

PhysicsWorld::~PhysicsWorld() {
  // Components may outlive the world. With physics_ null, their later disable and destroy hooks do
  // nothing instead of calling into a freed object. Records without a collider are skipped.
  for (const auto& r : s_->index.records())
    if (r.collider) {
      r.collider->physics_ = nullptr;
      r.collider->slot_ = -1;
    }
  for (RigidBody* b : s_->bodies) b->physics_ = nullptr;
}

const glm::vec3& PhysicsWorld::gravity() const { return s_->settings.gravity; }
void PhysicsWorld::setGravity(const glm::vec3& g) { s_->settings.gravity = g; }
const PhysicsSettings& PhysicsWorld::settings() const { return s_->settings; }
std::size_t PhysicsWorld::colliderCount() const { return s_->index.size(); }
std::size_t PhysicsWorld::bodyCount() const { return s_->bodies.size(); }
void PhysicsWorld::reserveColliders(std::size_t count) {
  s_->index.reserve(count);
  // The scratch list gets the same room because one destroyed subtree may hold every collider.
  s_->removed.reserve(count);
}
void PhysicsWorld::syncTransforms() { s_->index.sync(); }
void PhysicsWorld::transformChanged(const Transform& t) { s_->index.noteMoved(t); }

namespace {
// Forgets the pairs that have collider c on either side or, when b is given, belong to body b. The
// guard on b lets callers pass null for the part they don't mean.
template <class P>
void dropPairs(std::vector<P>& pairs, const Collider* c, const RigidBody* b) {
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                             [&](const P& p) { return p.self == c || p.other == c || (b && p.body == b); }),
              pairs.end());
}
}  // namespace

void PhysicsWorld::addCollider(Collider& c) {
  if (c.physics_) return;
  // The body on the collider's own object, if any: of the few bodies a scene holds, not by a
  // cast over the object's components (a level enables a thousand colliders, nearly all bodiless).
  RigidBody* body = nullptr;
  for (RigidBody* b : s_->bodies)
    if (&b->gameObject() == &c.gameObject()) {
      body = b;
      break;
    }
  // The record keeps the body so that contacts can find it without a search. A body that registers
  // later is linked by addBody, so the two components may be enabled in either order.
  c.slot_ = s_->index.add(c, body);
  c.physics_ = this;
}

void PhysicsWorld::removeCollider(Collider& c) {
  // Testing against this world, not just for null, leaves alone a collider that is already out or
  // belongs elsewhere.
  if (c.physics_ != this) return;
  // The slot must be used before it is reset to -1 below.
  s_->index.remove(c.slot_);
  c.physics_ = nullptr;
  c.slot_ = -1;
  dropPairs(s_->contacts, &c, nullptr);
  dropPairs(s_->triggers, &c, nullptr);
}

void PhysicsWorld::colliderChanged(Collider& c) {
  if (c.physics_ == this) s_->index.shapeChanged(c.slot_);
}

void PhysicsWorld::addBody(RigidBody& b) {
  if (b.physics_) return;
  s_->bodies.push_back(&b);
  b.physics_ = this;
  // Links the colliders of this object that registered before the body did; later ones find it in
  // addCollider.
  for (const auto& comp : b.gameObject().components())
    if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->physics_ == this) s_->index.record(c->slot_).body = &b;
}

void PhysicsWorld::removeBody(RigidBody& b) {
  if (b.physics_ != this) return;
  auto& list = s_->bodies;
  // Erasing this way keeps the remaining bodies in registration order, which is the order they are
  // stepped in.
  list.erase(std::remove(list.begin(), list.end(), &b), list.end());
  b.physics_ = nullptr;
  // The colliders stay registered without a body. Their records must let go of the pointer, since
  // the body may be about to be freed.
  for (const auto& comp : b.gameObject().components())
    if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->physics_ == this)
      s_->index.record(c->slot_).body = nullptr;
  dropPairs(s_->contacts, nullptr, &b);
  dropPairs(s_->triggers, nullptr, &b);
}

void PhysicsWorld::objectDestroyed(GameObject& object) {
  // Colliders below a freed node leave the index now, whatever order their own hooks run in.
  // Any that were moved out from under it since the last sync are put back.
  auto& removed = s_->removed;
  removed.clear();
  // The index works from its last sync, so the list can include colliders that have since been
  // reparented elsewhere.
  s_->index.removeSubtree(object.transform(), removed);
  for (std::size_t i = 0; i < removed.size(); ++i) {
    Collider* c = removed[i];
    c->physics_ = nullptr;
    c->slot_ = -1;
    dropPairs(s_->contacts, c, nullptr);
    dropPairs(s_->triggers, c, nullptr);
    const Transform& t = c->transform();
    const bool under = &t == &object.transform() || t.isChildOf(object.transform());
    // Clearing physics_ above is what lets addCollider accept the collider again. It gets a new
    // slot, and its old pairs are gone.
    if (!under && c->isActiveAndEnabled() && !c->gameObject().destroying()) addCollider(*c);
  }
}

namespace {

// Filters and tests the colliders the index offers along a ray. The members hold the latest
// accepted hit, so best has to shrink with each hit for the last one to be the nearest: after a
// hit at 4, a collider at 6 is past the limit and misses.
struct RayTest final : phys::RayVisitor {
  phys::ColliderIndex& index;
  glm::vec3 origin, dir;
  std::uint32_t mask;
  bool triggers;
  int hitSlot = -1;
  glm::vec3 normal{0, 1, 0};
  RayTest(phys::ColliderIndex& i, const glm::vec3& o, const glm::vec3& d, std::uint32_t m, bool t)
      : index(i), origin(o), dir(d), mask(m), triggers(t) {}
  float collider(int slot, float best) override {
    const phys::ColliderRecord& r = index.record(slot);
    if (!(mask & layerBit(r.collider->gameObject().layer()))) return best;
    if (!triggers && r.collider->isTrigger()) return best;
    const phys::ColliderPose& p = index.pose(slot);
    // The scale is already in the shape, so the ray is only turned and shifted, and t stays a
    // world distance.
    const auto hit = phys::intersectRay(p.shape, p.toLocal(origin), p.toLocalDir(dir), best);
    if (!hit) return best;
    hitSlot = slot;
    normal = p.rot * hit->normal;
    return hit->t;
  }
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, TriggerHits triggers) {
  const float len = glm::length(direction);
  // Written as negations so that NaN is refused too; a maxDistance of 0 is accepted.
  if (!(len > 0) || !(maxDistance >= 0)) return std::nullopt;
  // Unit length makes t count world units: with direction (0, 0, 5), a surface 10 away gives 10,
  // not 2.
  const glm::vec3 dir = direction / len;
  s_->index.sync();
  RayTest test(s_->index, origin, dir, layerMask, triggers == TriggerHits::Hit);
  const float t = s_->index.queryRay(origin, dir, maxDistance, test);
  if (test.hitSlot < 0) return std::nullopt;
  RaycastHit hit;
  hit.distance = t;
  hit.point = origin + dir * t;
  hit.normal = test.normal;
  hit.collider = s_->index.record(test.hitSlot).collider;
  return hit;
}

namespace {

bool usable(GameObject* o) { return o && !o->destroying() && o->activeInHierarchy(); }

// Calls the hook on each live component of the object, stopping if the object goes meanwhile.
template <class F>
void tell(GameObject& o, F&& call) {
  // The count is taken once, so components added by a callback are not told; the second bound in
  // the loop covers a list that shrinks.
  const std::size_t n = o.components().size();
  for (std::size_t i = 0; i < n && i < o.components().size(); ++i) {
    if (!usable(&o)) return;
    Component* c = o.components()[i].get();
    if (c->isActiveAndEnabled()) call(*c);
  }
}

}  // namespace

void PhysicsWorld::dispatch() {
  for (std::size_t i = 0; i < s_->events.size(); ++i) {
    const State::Event& e = s_->events[i];
    // Both sides must still stand: nothing is reported against a collider that a previous
    // callback destroyed, disabled or deactivated.
    auto live = [&] {
      // A collider that was disabled but still exists passes the first two tests; its null
      // physics_ gives it away.
      return e.self && e.other && e.self->physics_ == this && e.other->physics_ == this && usable(e.bodyObject.get()) &&
             usable(e.otherObject.get());
    };
    if (!live()) continue;
    Collider& self = *e.self.get();
    Collider& other = *e.other.get();
    if (e.trigger) {
      tell(*e.bodyObject.get(), [&](Component& c) { c.onTriggerEnter(other); });
      // The first side's hooks may have removed either object, so both are checked again before
      // the second side hears of it.
      if (live()) tell(*e.otherObject.get(), [&](Component& c) { c.onTriggerEnter(self); });
      continue;
    }
    Collision hit;
    hit.collider = &self;
    hit.other = &other;
    hit.gameObject = e.otherObject.get();
    // Read from the record, so a body that has been unregistered shows up as null.
    hit.body = other.physics_ ? s_->index.record(other.slot_).body : nullptr;
    hit.point = e.point;
    hit.normal = e.normal;
    hit.relativeVelocity = e.velocity;
    tell(*e.bodyObject.get(), [&](Component& c) { c.onCollisionStart(hit); });
    if (!live()) continue;
    Collision back;
    back.collider = &other;
    back.other = &self;
    back.gameObject = e.bodyObject.get();
    back.body = e.body.get();
    back.point = e.point;
    // The other side sees the contact reversed: a ball falling at (0, -3, 0) onto a floor with
    // normal (0, 1, 0) is reported to the floor as normal (0, -1, 0) and velocity (0, 3, 0).
    back.normal = -e.normal;
    back.relativeVelocity = -e.velocity;
    tell(*e.otherObject.get(), [&](Component& c) { c.onCollisionStart(back); });
  }
  s_->events.clear();
}

}  // namespace eng
