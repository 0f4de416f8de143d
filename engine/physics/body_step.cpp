// The fixed step: integrate dynamic spheres, push them out of solid colliders in substeps short
// enough that nothing is passed through, then turn the step's touches into new-contact events.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_state.h"

namespace eng {

namespace {

constexpr int kSolverIterations = 4;
// The least squared length of a contact normal's free part for the contact to push a constrained
// body (a normal within about 6 degrees of the frozen axes does not).
constexpr float kMinFreeShare = 0.01f;

// Gathers the colliders a body may meet this step.
struct Gather final : phys::SphereVisitor {
  phys::ColliderIndex& index;
  std::vector<int>& out;
  const Transform& self;
  std::uint32_t mask;
  Gather(phys::ColliderIndex& i, std::vector<int>& o, const Transform& t, std::uint32_t m)
      : index(i), out(o), self(t), mask(m) {}
  void collider(int slot) override {
    const phys::ColliderRecord& r = index.record(slot);
    const Transform& t = r.collider->transform();
    if (&t == &self || t.isChildOf(self)) return;               // the body's own shapes
    if (r.body && r.body->type() == BodyType::Dynamic) return;  // spheres do not meet each other
    if (!(mask & layerBit(r.collider->gameObject().layer()))) return;
    out.push_back(slot);
  }
};

// The solid sphere on the body's own object.
SphereCollider* sphereOf(RigidBody& b) {
  for (const auto& c : b.gameObject().components())
    if (auto* s = dynamic_cast<SphereCollider*>(c.get()); s && s->isActiveAndEnabled() && !s->isTrigger()) return s;
  return nullptr;
}

}  // namespace

void PhysicsWorld::fixedStep(World&, float dt) {
  if (!(dt > 0)) return;
  s_->index.sync();
  s_->touches.clear();
  s_->triggerTouches.clear();
  for (std::size_t i = 0; i < s_->bodies.size(); ++i) {
    RigidBody* b = s_->bodies[i];
    if (b->type() == BodyType::Dynamic) stepBody(*b, dt);
  }
  collectEvents();
  dispatch();
}

void PhysicsWorld::stepBody(RigidBody& b, float dt) {
  const PhysicsSettings& set = s_->settings;
  Transform& t = b.transform();
  glm::vec3 v = b.velocity_;
  if (b.useGravity_) v += set.gravity * dt;
  if (b.drag_ > 0) v *= 1.0f / (1.0f + b.drag_ * dt);
  const glm::vec3 free = b.freeAxes();
  const bool constrained = b.constraints_ != kFreeBody;
  v *= free;
  const glm::vec3 nodePos = t.position();

  SphereCollider* sphere = sphereOf(b);
  if (!sphere || sphere->physics_ != this) {
    t.setPosition(nodePos + v * dt);
    s_->index.noteMoved(t);
    b.velocity_ = v;
    return;
  }
  phys::ColliderIndex& index = s_->index;
  const phys::ColliderPose& own = index.pose(sphere->slot_);
  const float r = own.shape.sphere.radius;
  const glm::vec3 start = own.toWorld(own.shape.sphere.center);
  const glm::vec3 offset = start - nodePos;

  // Everything the sphere could reach this step, with room for being pushed aside.
  const float travel = glm::length(v) * dt;
  auto& cand = s_->candidates;
  cand.clear();
  Gather gather(index, cand, t, b.collisionMask_);
  index.querySweptSphere(start, start + v * dt, r * 2 + set.contactOffset, gather);

  const float maxStep = std::max(r * 0.5f, 1e-4f);
  const int n = std::clamp(static_cast<int>(std::ceil(travel / maxStep)), 1, set.maxSubsteps);
  const float h = dt / static_cast<float>(n);
  glm::vec3 c = start;
  for (int step = 0; step < n; ++step) {
    c += v * h;
    for (int iter = 0; iter < kSolverIterations; ++iter) {
      bool pushed = false;
      for (int slot : cand) {
        const phys::ColliderPose& p = index.pose(slot);
        const phys::SurfacePoint sp = phys::closestSurface(p.shape, p.toLocal(c));
        Collider* other = index.record(slot).collider;
        if (other->isTrigger()) {
          if (iter == 0 && sp.distance < r) s_->triggerTouches.push_back({{&b, sphere, other}, c, {0, 1, 0}, v});
          continue;
        }
        if (sp.distance >= r + set.contactOffset) continue;
        const glm::vec3 normal = p.rot * sp.normal;
        s_->touches.push_back({{&b, sphere, other}, p.toWorld(sp.point), normal, v});
        // A frozen axis takes no push: the contact acts along the rest of its normal, far enough
        // to clear the overlap to first order. One facing almost wholly along frozen axes (a wall
        // sweeping into a ball held to its line) cannot act, and the solid passes by.
        glm::vec3 along = normal;
        float share = 1;
        if (constrained) {
          along = normal * free;
          share = glm::dot(along, along);
          if (share < kMinFreeShare) continue;
        }
        const float depth = r - sp.distance;
        if (depth > 0) {
          c += constrained ? along * std::min(depth / share, r / std::sqrt(share)) : normal * depth;
          pushed = true;
        }
        const float into = glm::dot(v, normal);
        if (into < 0) v -= along * (into / share);
      }
      if (!pushed) break;
    }
  }
  t.setPosition(c - offset);
  s_->index.noteMoved(t);
  b.velocity_ = v;
}

void PhysicsWorld::collectEvents() {
  auto same = [](const State::Pair& a, const State::Pair& b) { return a.body == b.body && a.other == b.other; };
  auto run = [&](std::vector<State::Touch>& touches, std::vector<State::Pair>& pairs, bool trigger) {
    auto& next = s_->nextPairs;
    next.clear();
    for (const State::Touch& t : touches) {
      if (std::any_of(next.begin(), next.end(), [&](const State::Pair& p) { return same(p, t.pair); })) continue;
      next.push_back(t.pair);
      if (std::any_of(pairs.begin(), pairs.end(), [&](const State::Pair& p) { return same(p, t.pair); })) continue;
      State::Event e;
      e.trigger = trigger;
      e.bodyObject = &t.pair.self->gameObject();
      e.otherObject = &t.pair.other->gameObject();
      e.self = t.pair.self;
      e.other = t.pair.other;
      e.body = t.pair.body;
      e.point = t.point;
      e.normal = t.normal;
      e.velocity = t.velocity;
      s_->events.push_back(std::move(e));
    }
    pairs.swap(next);
  };
  run(s_->touches, s_->contacts, false);
  run(s_->triggerTouches, s_->triggers, true);
}

}  // namespace eng
