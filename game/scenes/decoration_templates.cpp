// Templates of what the ring decorator places: obstacles, rotating obstacles, walls, rotating
// walls, coins, the lock button and the lock cover.
#include "engine/physics/physics.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "game/fx/coin_ani.h"
#include "game/fx/json_fields.h"
#include "game/scenes/layers.h"
#include "game/scenes/padlock.h"
#include "game/scenes/palette.h"
#include "game/scenes/template_library.h"
#include "game/tower/an_nui_obj.h"
#include "game/tower/ring_tags.h"
#include "game/tower/rotate_obj.h"
#include "game/tower/zhang_ai_wu_ani.h"

namespace rf {
namespace {
// Reads the sizes and speeds of the ring decorations from JSON and registers a world template for
// each decoration. Values start at the defaults below and are overwritten in one local
// DecorationData as the document is read. Ranges and cross-checks come next, and registration
// starts only once all of them pass. Each builder that needs the data captures its own copy, so
// building a decoration later touches no JSON. Radii count outward from the tower's axis, and
// walls and arms extend along their node's +z, so turning the node sweeps them round the pole.
struct DecorationData {
  glm::vec3 obstacleSize{0.5f, 0.16f, 0.46f};
  float obstacleLift = 0.04f;
  eng::AnimationCurve grow{{{0, 0}, {0.35f, 1.15f}, {0.6f, 0.95f}, {0.8f, 1}}};
  float rotLength = 1.36f, rotInner = 0.42f, rotHeight = 0.16f, rotWidth = 0.16f, rotSpeed = 120;
  float wallInner = 0.42f, wallOuter = 1.78f, wallHeight = 1.5f, wallWidth = 0.09f;
  float rwallSpeed = 60;
  float coinRadius = 0.13f, coinThickness = 0.04f, coinTrigger = 0.2f;
  float buttonRadius = 0.17f, buttonHeight = 0.07f;
  float coverSpan = 64, coverInner = 0.44f, coverOuter = 1.8f, coverThickness = 0.03f, coverAnchor = 0.9f;
};

// All three components share one min and max. Numbers go into `out` one at a time, so a bad second
// number leaves the first already replaced; the caller has to check `f.ok()` before it uses the
// vector.
void ReadVec3(JsonFields& f, const nlohmann::json& o, const std::string& where, const char* name, glm::vec3& out,
              float min, float max) {
  const auto* v = f.field(o, where, name);
  if (!v) return;
  const std::string at = JsonFields::join(where, name);
  if (!v->is_array() || v->size() != 3) {
    f.fail(at, "must be three numbers");
    return;
  }
  for (int i = 0; i < 3; ++i)
    if (!f.parseFloat((*v)[static_cast<std::size_t>(i)], JsonFields::index(at, static_cast<std::size_t>(i)), out[i],
                      min, max))
      return;
}

// A wall slab standing on the ring from the pole outward, along the node's +z.
eng::GameObject& WallSlab(eng::World& w, eng::Transform* parent, const char* name, const DecorationData& d) {
  eng::GameObject& o = w.createObject(name, parent);
  // Layer, tag and collider sit on the root and only the mesh child is moved outward. The root's
  // origin therefore stays at the pole, and rotating the root carries the whole wall round it.
  o.setLayer(kWallLayer);
  o.setTag(std::string(tags::kPlatform));
  const float len = d.wallOuter - d.wallInner;
  const glm::vec3 size{d.wallWidth, d.wallHeight, len};
  // With the defaults the length is 1.78 - 0.42 = 1.36, so the centre lies at z = 0.42 + 0.68 =
  // 1.10 and the slab covers 0.42..1.78. Its foot is at y = 0.06 and its top at 1.56.
  const glm::vec3 center{0, 0.06f + d.wallHeight / 2, d.wallInner + len / 2};
  eng::GameObject& mesh = w.createObject("Mesh", &o.transform());
  mesh.transform().setLocalPosition(center);
  mesh.addComponent<eng::MeshRenderer>(eng::MeshCache::instance().box({.size = size}), palette::Pole());
  // The collider repeats the mesh's size and centre because it hangs on the root, not on the
  // shifted child. Change both together, or the wall blocks where it isn't drawn.
  o.addComponent<eng::BoxCollider>(eng::BoxColliderDesc{.size = size, .center = center});
  return o;
}
}  // namespace

bool RegisterDecorationTemplates(eng::World& world, std::string* error) {
  std::string err;
  auto doc = eng::resources::loadJson("templates/decorations", &err);
  if (!doc) {
    if (error) *error = err;
    return false;
  }
  // The resolved path only serves to name the file in error messages; if it can't be resolved, the
  // asset's name stands in for it.
  return RegisterDecorationTemplates(
      world, *doc, eng::resources::resolve("templates/decorations").value_or("templates/decorations").string(), error);
}

// Nothing is registered until the whole document has been read and checked, so a false return
// leaves no half-made set of decorations from this call. `error` may be null.
bool RegisterDecorationTemplates(eng::World& world, const nlohmann::json& doc, const std::string& file,
                                 std::string* error) {
  JsonFields f(file);
  DecorationData d;
  // Sizes in metres on a tower whose rings span about 0.4..1.8 m; speeds in degrees a second.
  if (const auto* o = f.field(doc, "", "obstacle")) {
    ReadVec3(f, *o, "obstacle", "size", d.obstacleSize, 0.01f, 4);
    f.readFloat(*o, "obstacle", "lift", d.obstacleLift, -1, 1);
    if (const auto* c = f.array(*o, "obstacle", "growCurve")) {
      std::vector<eng::CurveKey> keys;
      // A list of the wrong length marks the reader as failed, and the `f.ok()` in the loop's
      // condition then keeps any of its keys from being read.
      if (c->empty() || c->size() > 32) f.fail("obstacle.growCurve", "needs 1 to 32 keys");
      for (std::size_t i = 0; i < c->size() && f.ok(); ++i) {
        const auto& k = (*c)[i];
        const std::string at = JsonFields::index("obstacle.growCurve", i);
        eng::CurveKey key{};
        if (!k.is_array() || k.size() != 2) {
          f.fail(at, "each key must be [time, value]");
          break;
        }
        if (f.parseFloat(k[0], at + "[0]", key.time, 0, 10) && f.parseFloat(k[1], at + "[1]", key.value, 0, 10)) {
          // Times must rise strictly: a second key at 0.35 after one at 0.35 is refused. The bad
          // key is still pushed, but the loop ends on the failure.
          if (!keys.empty() && key.time <= keys.back().time) f.fail(at, "times must increase");
          keys.push_back(key);
        }
      }
      // This also runs after a bad key; the resulting curve goes no further, since the check below
      // returns before any builder copies `d`.
      d.grow = eng::AnimationCurve(keys);
    }
  }
  if (const auto* o = f.field(doc, "", "rotatingObstacle")) {
    f.readFloat(*o, "rotatingObstacle", "length", d.rotLength, 0.01f, 4);
    f.readFloat(*o, "rotatingObstacle", "innerRadius", d.rotInner, 0, 4);
    f.readFloat(*o, "rotatingObstacle", "height", d.rotHeight, 0.01f, 4);
    f.readFloat(*o, "rotatingObstacle", "width", d.rotWidth, 0.01f, 4);
    // The sign is kept, so a negative speed is valid; the limit is three full turns a second
    // either way.
    f.readFloat(*o, "rotatingObstacle", "speed", d.rotSpeed, -1080, 1080);
  }
  if (const auto* o = f.field(doc, "", "wall")) {
    f.readFloat(*o, "wall", "innerRadius", d.wallInner, 0, 4);
    f.readFloat(*o, "wall", "outerRadius", d.wallOuter, 0.01f, 4);
    f.readFloat(*o, "wall", "height", d.wallHeight, 0.01f, 4);
    f.readFloat(*o, "wall", "width", d.wallWidth, 0.01f, 4);
  }
  if (const auto* o = f.field(doc, "", "rotatingWall"))
    f.readFloat(*o, "rotatingWall", "speed", d.rwallSpeed, -1080, 1080);
  if (const auto* o = f.field(doc, "", "coin")) {
    f.readFloat(*o, "coin", "radius", d.coinRadius, 0.01f, 1);
    f.readFloat(*o, "coin", "thickness", d.coinThickness, 0.001f, 1);
    f.readFloat(*o, "coin", "triggerRadius", d.coinTrigger, 0.01f, 2);
  }
  if (const auto* o = f.field(doc, "", "lockButton")) {
    f.readFloat(*o, "lockButton", "radius", d.buttonRadius, 0.01f, 1);
    f.readFloat(*o, "lockButton", "height", d.buttonHeight, 0.01f, 1);
  }
  if (const auto* o = f.field(doc, "", "lockCover")) {
    f.readFloat(*o, "lockCover", "span", d.coverSpan, 1, 359);
    f.readFloat(*o, "lockCover", "innerRadius", d.coverInner, 0, 4);
    f.readFloat(*o, "lockCover", "outerRadius", d.coverOuter, 0.01f, 4);
    f.readFloat(*o, "lockCover", "thickness", d.coverThickness, 0.001f, 1);
    f.readFloat(*o, "lockCover", "anchorRadius", d.coverAnchor, 0, 4);
  }
  // Each radius has passed its own range by now, yet an inner one of 4 and an outer one of 0.01
  // would both have passed. Equal radii are refused too, as they would give a slab of zero length.
  if (f.ok() && d.wallOuter <= d.wallInner) f.fail("wall.outerRadius", "must exceed wall.innerRadius");
  if (f.ok() && d.coverOuter <= d.coverInner) f.fail("lockCover.outerRadius", "must exceed lockCover.innerRadius");
  if (!f.ok()) {
    if (error) *error = f.error();
    return false;
  }
  // The builders run long after this function has returned. Capturing `cache` by reference is
  // still valid, because it refers to the cache's single instance and not to a local object.
  auto& cache = eng::MeshCache::instance();

  world.registerPrefab("ZhangAiWu", [d, &cache](eng::World& w, eng::Transform* parent) {
    eng::GameObject& o = w.createObject("ZhangAiWu", parent);
    o.setTag(std::string(tags::kZhangAi));
    eng::GameObject& body = w.createObject("Body", &o.transform());
    // The lift is subtracted, so a larger one sets the box lower. By default the centre is at 0.16
    // / 2 - 0.04 = 0.04, and the box reaches from -0.04 to 0.12 about the node.
    const glm::vec3 center{0, d.obstacleSize.y / 2 - d.obstacleLift, 0};
    body.transform().setLocalPosition(center);
    body.addComponent<eng::MeshRenderer>(cache.box({.size = d.obstacleSize}), palette::Obstacle());
    // As a trigger the obstacle reports an overlap without pushing the ball away.
    o.addComponent<eng::BoxCollider>(eng::BoxColliderDesc{.size = d.obstacleSize, .center = center, .isTrigger = true});
    auto* grow = o.addComponent<ZhangAiWuAni>();
    grow->ani = d.grow;
    return &o;
  });

  world.registerPrefab("RotateZhangAi", [d, &cache](eng::World& w, eng::Transform* parent) {
    eng::GameObject& o = w.createObject("RotateZhangAi", parent);
    eng::GameObject& arm = w.createObject("Arm", &o.transform());
    arm.setTag(std::string(tags::kZhangAi));
    const glm::vec3 size{d.rotWidth, d.rotHeight, d.rotLength};
    // The arm starts at the inner radius, not at the axis: by default its centre is at z = 0.42 +
    // 0.68 = 1.10, covering 0.42..1.78, and it spans y = 0.06..0.22.
    const glm::vec3 center{0, 0.06f + d.rotHeight / 2, d.rotInner + d.rotLength / 2};
    eng::GameObject& mesh = w.createObject("Mesh", &arm.transform());
    mesh.transform().setLocalPosition(center);
    mesh.addComponent<eng::MeshRenderer>(cache.box({.size = size}), palette::Obstacle());
    arm.addComponent<eng::BoxCollider>(eng::BoxColliderDesc{.size = size, .center = center, .isTrigger = true});
    o.addComponent<RotateObj>()->speed = d.rotSpeed;
    return &o;
  });

  // The decorator paints walls in the theme; one handed out again starts plain, as built.
  auto plainWall = [](eng::GameObject& o) {
    // The renderer is on the "Mesh" child, so a lookup on the root alone would miss it.
    if (auto* mr = o.getComponentInChildren<eng::MeshRenderer>(true)) mr->setMaterial(palette::Pole());
  };
  world.registerPrefab(
      "Wall", [d](eng::World& w, eng::Transform* parent) { return &WallSlab(w, parent, "Wall", d); }, plainWall);

  world.registerPrefab(
      "RotateWall",
      [d](eng::World& w, eng::Transform* parent) {
        eng::GameObject& o = WallSlab(w, parent, "RotateWall", d);
        // Only this component sets the rotating wall apart from the plain one; shape, layer and
        // tag come from the same helper.
        o.addComponent<RotateObj>()->speed = d.rwallSpeed;
        return &o;
      },
      plainWall);

  world.registerPrefab("CoinObj", [d, &cache](eng::World& w, eng::Transform* parent) {
    eng::GameObject& o = w.createObject("Coin", parent);
    o.setTag(std::string(tags::kCoins));
    eng::GameObject& face = w.createObject("Face", &o.transform());
    // The cylinder's axis is y, so a quarter turn about x stands the disc on its edge. The turn is
    // on the child, which leaves the root's own rotation free.
    face.transform().setLocalEulerAngles({90, 0, 0});
    face.addComponent<eng::MeshRenderer>(
        cache.cylinder({.radius = d.coinRadius, .height = d.coinThickness, .segments = 28}), palette::Coin());
    // The pickup sphere is set apart from the drawn size: 0.2 against a disc radius of 0.13 by
    // default, so a coin is reached slightly before the ball meets its picture.
    o.addComponent<eng::SphereCollider>(eng::SphereColliderDesc{.radius = d.coinTrigger, .isTrigger = true});
    o.addComponent<CoinAni>();
    return &o;
  });

  world.registerPrefab("AnNui", [d, &cache](eng::World& w, eng::Transform* parent) {
    eng::GameObject& o = w.createObject("AnNui", parent);
    eng::GameObject& cap = w.createObject("Button", &o.transform());
    cap.setTag(std::string(tags::kAnNui));
    cap.setLayer(kRingLayer);
    // By default this is 0.035 - 0.04 = -0.005, so the cap spans -0.04..0.03 and its lower part is
    // sunk below the node.
    cap.transform().setLocalPosition({0, d.buttonHeight / 2 - 0.04f, 0});
    cap.addComponent<eng::MeshRenderer>(
        cache.cylinder({.radius = d.buttonRadius, .height = d.buttonHeight, .segments = 32}), palette::Button());
    cap.addComponent<eng::CylinderCollider>(
        eng::CylinderColliderDesc{.radius = d.buttonRadius, .height = d.buttonHeight});
    cap.addComponent<AnNuiObj>();
    return &o;
  });

  world.registerPrefab("LockedObj", [d, &cache](eng::World& w, eng::Transform* parent) {
    eng::GameObject& o = w.createObject("LockedObj", parent);
    eng::GameObject& plate = w.createObject("Plate", &o.transform());
    // The anchor sits out over the breakable part; the plate is centred on the tower's axis.
    plate.transform().setLocalPosition({0, 0.06f + d.coverThickness / 2, -d.coverAnchor});
    // Starting at minus half the span centres the plate on the node's direction: 64 degrees run
    // from -32 to 32.
    plate.addComponent<eng::MeshRenderer>(cache.arcPrism({.innerRadius = d.coverInner,
                                                          .outerRadius = d.coverOuter,
                                                          .startAngle = -d.coverSpan / 2,
                                                          .span = d.coverSpan,
                                                          .thickness = d.coverThickness}),
                                          palette::LockCover());
    eng::GameObject& lock = BuildPadlock(w, o.transform(), {0.2f, 0.16f, 0.08f});
    // 1.286 is the padlock's distance from the tower's axis, the same as that of CameraFit's
    // default focus. Subtracting the anchor radius turns it into an offset from this node, 0.386
    // by default, so a new anchor radius leaves the padlock where it was over the ring.
    lock.transform().setLocalPosition({0, 0.14f, 1.286f - d.coverAnchor});
    return &o;
  });
  return true;
}

}  // namespace rf
