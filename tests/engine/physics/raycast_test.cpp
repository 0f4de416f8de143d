// Ray casts through the physics world against every collider kind on placed, turned and scaled
// nodes: distances, normals, lengths, layer masks, triggers, origins inside, nearest hit.
#include "tests/engine/physics/physics_fixture.h"

using namespace eng;
using namespace physics_test;

namespace {

// The tolerance applies to x, y and z separately, not to the length of the difference.
void expectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// The ray and the expected hit are in world space, while the sizes given inside make are local and
// get doubled by the node's scale.
struct ShapeRayCase {
  const char* name;
  std::function<Collider*(GameObject&)> make;  // adds the collider to a node at (0, 1, 0) turned 90
  glm::vec3 origin, dir;
  float distance;
  glm::vec3 normal;
};

}  // namespace

TEST_F(PhysicsFixture, RayHitsEachShapeOnATurnedScaledNode) {
  // The node stands at (0, 1, 0), turned 90 degrees (its +z is world +x), scaled 2.
  const ShapeRayCase cases[] = {
      {"sphere",
       [](GameObject& o) { return o.addComponent<SphereCollider>(SphereColliderDesc{.radius = 0.25f}); },
       {0, 5, 0},
       {0, -1, 0},
       3.5f,
       {0, 1, 0}},
      {"sphere off centre",
       [](GameObject& o) {
         // The local centre (0, 0, 1) is doubled and turned onto world +x, which puts the sphere
         // at (2, 1, 0). Its radius becomes 0.5, so the top is at 1.5 and the ray from 5 travels
         // 3.5.
         return o.addComponent<SphereCollider>(SphereColliderDesc{.radius = 0.25f, .center = {0, 0, 1}});
       },
       {2, 5, 0},
       {0, -1, 0},
       3.5f,
       {0, 1, 0}},
      {"box",
       [](GameObject& o) {
         // Local z lies along world x, so the length 2 doubles to 4 and the face stands at x = 2,
         // which is 5 - 2 = 3 from the origin. Mixing up the x and z sizes would give 4 instead.
         return o.addComponent<BoxCollider>(BoxColliderDesc{.size = {1, 0.5f, 2}});
       },
       {5, 1, 0},
       {-1, 0, 0},
       3.0f,
       {1, 0, 0}},
      {"arc top",
       [](GameObject& o) {
         // The span is centred on local +z, hence on world +x. Scaled radii of 0.5 to 1.5 put x =
         // 1 in the middle of the cap, whose top is at 1 + 0.1, so the distance is 5 - 1.1 = 3.9.
         return o.addComponent<ArcCollider>(ArcColliderDesc{
             .innerRadius = 0.25f, .outerRadius = 0.75f, .startAngle = -10, .span = 20, .thickness = 0.1f});
       },
       {1, 5, 0},
       {0, -1, 0},
       3.9f,
       {0, 1, 0}},
      {"arc outer wall",
       [](GameObject& o) {
         // The scaled outer radius is 1.5, so the wall is met after 5 - 1.5 = 3.5.
         return o.addComponent<ArcCollider>(ArcColliderDesc{
             .innerRadius = 0.25f, .outerRadius = 0.75f, .startAngle = -10, .span = 20, .thickness = 0.1f});
       },
       {5, 1, 0},
       {-1, 0, 0},
       3.5f,
       {1, 0, 0}},
      {"cylinder side",
       [](GameObject& o) {
         // The scaled radius is 1, so a ray from z = -4 meets the side at z = -1.
         return o.addComponent<CylinderCollider>(CylinderColliderDesc{.radius = 0.5f, .height = 1});
       },
       {0, 1, -4},
       {0, 0, 1},
       3.0f,
       {0, 0, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = node(c.name, nullptr, {0, 1, 0}, 90);
    o.transform().setLocalScale(glm::vec3(2));
    Collider* col = c.make(o);
    auto hit = physics.raycast(c.origin, c.dir);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, col);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    expectVec(hit->normal, c.normal);
    expectVec(hit->point, c.origin + glm::normalize(c.dir) * c.distance);
    // A length just short misses, exactly enough hits, no limit hits.
    EXPECT_FALSE(physics.raycast(c.origin, c.dir, c.distance - 1e-3f));
    // The small slack absorbs float rounding in the computed distance.
    EXPECT_TRUE(physics.raycast(c.origin, c.dir, c.distance + 1e-4f));
    EXPECT_TRUE(physics.raycast(c.origin, c.dir, INFINITY));
    // The cases share one spot, so a collider left behind could answer the next case's ray. The
    // miss after the step also shows that the removal took effect.
    world.destroy(&o);
    step();
    EXPECT_FALSE(physics.raycast(c.origin, c.dir));
  }
}

TEST_F(PhysicsFixture, NearestHitWinsAndOriginsInsideAreNotHit) {
  GameObject& lower = ring(nullptr, 0, 0);
  GameObject& upper = ring(nullptr, 0.18f, 0);
  // No frame is stepped in this test, so the ball stays at 0.5 instead of falling.
  GameObject& b = ball({0, 0.5f, -1.286f});
  auto hit = physics.raycast(b.transform().position(), {0, -1, 0}, 1024);
  ASSERT_TRUE(hit.has_value());  // the ray leaves the ball's own sphere: that one is not hit
  // The ray comes down at yaw 180, the edge shared by two pieces of the ring. Either piece may
  // answer, so the check is on their parent.
  EXPECT_EQ(hit->transform().parent(), &upper.transform());
  EXPECT_NEAR(hit->distance, 0.5f - 0.23f, 1e-4f);
  // From inside an upper piece the ray passes out of it and meets the lower ring.
  hit = physics.raycast({0, 0.18f, -1.286f}, {0, -1, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->transform().parent(), &lower.transform());
  // The start at 0.18 is the mid-height of the upper piece, which spans 0.13 to 0.23. The lower
  // ring's top is at 0.05.
  EXPECT_NEAR(hit->distance, 0.18f - 0.05f, 1e-4f);
  // Upward from below: the lower ring first.
  hit = physics.raycast({0, -3, -1.286f}, {0, 1, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->transform().parent(), &lower.transform());
}

TEST_F(PhysicsFixture, LayerMasksAndTriggers) {
  // Names must be set before the lookups below. A name that is not known adds no bit to a mask, so
  // a failure here would quietly change the cases.
  ASSERT_TRUE(setLayerName(8, "Wall"));
  ASSERT_TRUE(setLayerName(9, "Ring"));
  GameObject& wall = node("Wall", nullptr, {1, 0, 0});
  wall.setLayer(layerIndex("Wall"));
  wall.addComponent<BoxCollider>(BoxColliderDesc{.size = {0.1f, 1, 1}});
  GameObject& coin = node("Coin", nullptr, {0.5f, 0, 0});
  auto* coinCol = coin.addComponent<SphereCollider>(SphereColliderDesc{.radius = 0.1f, .isTrigger = true});
  // Along the ray the near faces lie at 0.2 for Hidden, 0.4 for Coin and 0.95 for Wall. Hidden is
  // the nearest, so a case that reports something else shows that its mask left Hidden out.
  GameObject& hidden = node("Hidden", nullptr, {0.25f, 0, 0});
  hidden.setLayer(kIgnoreRaycastLayer);
  hidden.addComponent<SphereCollider>(SphereColliderDesc{.radius = 0.05f});

  const glm::vec3 o(0), right(1, 0, 0);
  struct Case {
    const char* name;
    std::uint32_t mask;
    TriggerHits triggers;
    const char* expect;  // object hit, or nullptr
  };
  const Case cases[] = {
      {"default mask: the trigger first, the ignored layer skipped", kDefaultRaycastMask, TriggerHits::Hit, "Coin"},
      {"triggers ignored", kDefaultRaycastMask, TriggerHits::Ignore, "Wall"},
      {"everything", kAllLayers, TriggerHits::Hit, "Hidden"},
      {"walls only", layerMask({"Wall"}), TriggerHits::Hit, "Wall"},
      {"rings only", layerMask({"Ring"}), TriggerHits::Hit, nullptr},
      {"no layers", 0, TriggerHits::Hit, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = physics.raycast(o, right, INFINITY, c.mask, c.triggers);
    // A null expect means a miss. The loop must go on here, because the code below dereferences
    // the hit.
    if (!c.expect) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject().name(), c.expect);
  }
  // Without mask and trigger arguments the ray still passes Hidden and stops at the trigger.
  EXPECT_EQ(physics.raycast(o, right)->collider, coinCol);
  EXPECT_FALSE(physics.raycast(o, {0, 0, 0}));  // no direction, no hit
  // The mask admits the wall, but its face at 0.95 is beyond the length 0.3.
  EXPECT_FALSE(physics.raycast(o, right, 0.3f, layerMask({"Wall"})));
}

TEST(PhysicsLayers, NamesAndMasks) {
  EXPECT_EQ(layerIndex("Default"), 0);
  EXPECT_EQ(layerIndex("Ignore Raycast"), kIgnoreRaycastLayer);
  // Together with the next check this fixes the default mask exactly: all layers except that one
  // bit.
  EXPECT_EQ(kDefaultRaycastMask & layerBit(kIgnoreRaycastLayer), 0u);
  EXPECT_EQ(kDefaultRaycastMask | layerBit(kIgnoreRaycastLayer), kAllLayers);
  ASSERT_TRUE(setLayerName(12, "Shadow Surface"));
  EXPECT_EQ(layerName(12), "Shadow Surface");
  EXPECT_EQ(layerMask({"Shadow Surface", "Default"}), layerBit(12) | layerBit(0));
  EXPECT_EQ(layerMask("Shadow Surface"), layerBit(12));
  // The two calls that should complain run under capture. The text is still readable after
  // stopCapture, and it is cleared at the end so that later checks do not find it.
  log::startCapture();
  // An unknown name is logged and adds nothing, while the valid names beside it still count.
  EXPECT_EQ(layerMask({"No Such Layer", "Default"}), layerBit(0));
  EXPECT_FALSE(setLayerName(40, "Out Of Range"));
  EXPECT_FALSE(setLayerName(13, "Default"));  // taken by layer 0
  log::stopCapture();
  EXPECT_TRUE(log::capturedContains("No Such Layer"));
  EXPECT_TRUE(log::capturedContains("outside 0..31"));
  log::clearCapture();
  // Out-of-range layers must give an empty mask. A plain 32-bit shift by -1 or 32 would be
  // undefined behaviour.
  EXPECT_EQ(layerBit(-1), 0u);
  EXPECT_EQ(layerBit(32), 0u);
  // A failed lookup gives -1, which layerBit turns into 0, so it selects no layer.
  EXPECT_EQ(layerIndex("Nope"), -1);
}
