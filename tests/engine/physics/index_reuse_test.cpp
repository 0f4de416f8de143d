// The collider index's recycled records: objects handed out again (as the level's template
// pools do) under other anchors collide and are hit where they now stand, and coming and going
// many times makes no new nodes once the busiest moment has been seen.
#include "engine/physics/collider_index.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace eng;
using namespace physics_test;

namespace {

const glm::vec3 kDown(0, -1, 0);

// A ring with empty anchors around it, and spikes that move from anchor to anchor.
struct RecycledDecorations : PhysicsFixture {
  GameObject* tower = nullptr;
  GameObject* ringObj = nullptr;
  std::vector<Transform*> anchors;
  std::vector<GameObject*> spikes;

  void SetUp() override {
    tower = &node("Tower");
    ringObj = &ring(&tower->transform(), 0, 0, 8, {0, 1, 2, 3, 4, 5, 6, 7});  // no pieces: only spikes
    for (int i = 0; i < 12; ++i)
      anchors.push_back(&node("Anchor", &ringObj->transform(), polar(30.0f * i, 1.2f, 0)).transform());
    for (int i = 0; i < 3; ++i) {
      GameObject& s = node("Spike");
      s.addComponent<BoxCollider>(BoxColliderDesc{.size = {0.2f, 0.4f, 0.2f}, .center = {0, 0.2f, 0}});
      s.setActive(false);
      spikes.push_back(&s);
    }
  }
  // Hands a spike out on an anchor, as a pool does: placed while inactive, then woken.
  void place(GameObject& spike, Transform& anchor) {
    spike.setActive(false);
    spike.transform().setParent(&anchor, false);
    spike.transform().setLocalPosition({0, 0, 0});
    spike.setActive(true);
  }
  const Collider* hitFromAbove(int anchor) {
    auto hit = physics.raycast(anchors[static_cast<std::size_t>(anchor)]->position() + glm::vec3(0, 3, 0), kDown);
    return hit ? hit->collider : nullptr;
  }
};

TEST_F(RecycledDecorations, HandedOutAgainElsewhereTheyAreFoundAndCollideThere) {
  for (int round = 0; round < 40; ++round) {
    const int at = (round * 5) % 12;
    GameObject& spike = *spikes[static_cast<std::size_t>(round % 3)];
    place(spike, *anchors[static_cast<std::size_t>(at)]);
    tower->transform().setLocalEulerAngles({0, 7.0f * round, 0});  // the tower turns meanwhile
    EXPECT_EQ(hitFromAbove(at), spike.getComponent<Collider>()) << "round " << round;
    // Where it stood before is empty unless another spike stands there now.
    const int before = ((round - 3) * 5 % 12 + 12) % 12;
    if (round >= 3) {
      EXPECT_EQ(hitFromAbove(before), nullptr) << "round " << round;
    }
    spike.setActive(false);
    EXPECT_EQ(hitFromAbove(at), nullptr) << "round " << round;
  }
  // A ball dropped onto a spike handed out for the last time lands on it.
  GameObject& spike = *spikes[0];
  place(spike, *anchors[4]);
  GameObject& b = ball(anchors[4]->position() + glm::vec3(0, 1, 0));
  auto* seen = b.addComponent<Recorder>();
  step(90);
  ASSERT_FALSE(seen->hits.empty());
  EXPECT_EQ(seen->hits.front().c.other, spike.getComponent<Collider>());
  EXPECT_NEAR(b.transform().position().y, anchors[4]->position().y + 0.4f + 0.1f, 3e-3f);
}

TEST(ColliderIndexReuse, ComingAndGoingMakesNoNewNodes) {
  World world;  // no physics system: the index is driven by hand
  GameObject& ringObj = world.createObject("Ring");
  std::vector<Transform*> anchors;
  for (int i = 0; i < 6; ++i) anchors.push_back(&world.createObject("Anchor", &ringObj.transform()).transform());
  std::vector<Collider*> spikes;
  for (int i = 0; i < 4; ++i) {
    GameObject& s = world.createObject("Spike");
    spikes.push_back(s.addComponent<BoxCollider>(BoxColliderDesc{.size = glm::vec3(0.1f)}));
  }
  phys::ColliderIndex index;
  auto cycle = [&](int round) {
    std::vector<int> slots;
    for (std::size_t i = 0; i < spikes.size(); ++i) {
      spikes[i]->transform().setParent(anchors[(i + static_cast<std::size_t>(round)) % anchors.size()], false);
      slots.push_back(index.add(*spikes[i], nullptr));
    }
    index.sync();
    EXPECT_EQ(index.size(), spikes.size());
    for (int slot : slots) index.remove(slot);
    index.sync();
    EXPECT_EQ(index.size(), 0u);
  };
  cycle(0);
  const std::size_t made = index.nodesMade();
  EXPECT_EQ(made, 1 + 2 * spikes.size());  // the ring, and an anchor and a spike each
  for (int round = 1; round < 200; ++round) cycle(round);
  EXPECT_EQ(index.nodesMade(), made);

  // Room made ahead: then taking it makes nothing either.
  phys::ColliderIndex ahead;
  ahead.reserve(spikes.size() + 1);  // one more for the ring they share
  const std::size_t reserved = ahead.nodesMade();
  EXPECT_GE(reserved, 2 * spikes.size());
  for (Collider* c : spikes) ahead.add(*c, nullptr);
  ahead.sync();
  EXPECT_EQ(ahead.nodesMade(), reserved);
}

}  // namespace
