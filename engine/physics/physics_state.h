// The physics world's private state, shared by its registration/query and stepping sources.
#pragma once
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collider_index.h"
#include "engine/physics/physics.h"

namespace eng {

struct PhysicsWorld::State {
  PhysicsSettings settings;
  phys::ColliderIndex index;
  std::vector<RigidBody*> bodies;  // registration order: the order bodies are stepped in

  // A body touching a collider: kept from step to step so that only new ones are reported.
  struct Pair {
    RigidBody* body;
    Collider* self;  // the body's sphere
    Collider* other;
  };
  std::vector<Pair> contacts, triggers;

  // One step's findings, in the order found.
  struct Touch {
    Pair pair;
    glm::vec3 point, normal, velocity;
  };
  std::vector<Touch> touches, triggerTouches;
  std::vector<Pair> nextPairs;
  std::vector<int> candidates;

  struct Event {
    bool trigger;
    Ref<GameObject> bodyObject, otherObject;
    Ref<Collider> self, other;
    Ref<RigidBody> body;
    glm::vec3 point, normal, velocity;
  };
  std::vector<Event> events;
  std::vector<Collider*> removed;
};

}  // namespace eng
