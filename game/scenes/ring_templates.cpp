// Ring templates: the normal variants, the reward ring and the goal ring with its cage.
#include <cmath>
#include <memory>

#include "engine/physics/physics.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "game/fx/json_fields.h"
#include "game/scenes/layers.h"
#include "game/scenes/padlock.h"
#include "game/scenes/palette.h"
#include "game/scenes/ring_pieces.h"
#include "game/scenes/template_library.h"
#include "game/tower/an_nui_obj.h"
#include "game/tower/last_platform_obj.h"
#include "game/tower/platform_move.h"
#include "game/tower/platform_obj.h"
#include "game/tower/ring_pitch.h"
#include "game/tower/ring_tags.h"

namespace rf {
namespace {

// Turns ring descriptions in JSON into prefabs that the world can build by name.
// RegisterRingTemplates reads the shared RingGeometry and, through ReadVariant, the RingVariants;
// it changes g_ringNames and the world only once the whole document has passed. Each prefab holds
// its own copy of that data and calls BuildRing or BuildGoalRing when a ring is made. Angles are
// yaws in degrees, and a Glass is the middle and width of one breakable part.
struct Glass {
  float center = 0, span = 60;
};
// One ring as read from the file. Its angles stay as written, from -360 to 360, and are wrapped
// only where they are compared.
struct RingVariant {
  std::string name;
  bool canLock = false;
  // Not read by ReadVariant: RegisterRingTemplates sets it on the reward ring.
  bool isReward = false;
  std::vector<Glass> glass;
  std::vector<float> spots;  // marked spots (normal) or reward spots, as yaws
  std::vector<float> walls;
  // Yaw of the LockPoint anchor; it has no effect unless canLock is set.
  float lock = 0;
};

// Names of the normal variants in file order, without the reward ring and GoalRing. Refilled by
// each registration that succeeds.
std::vector<std::string> g_ringNames;
// Each part of a ring is built as a mesh and a node; a ring of more parts than this is a typo.
constexpr std::size_t kMaxParts = 24;
std::string MoreThanMaxParts() { return "holds more than " + std::to_string(kMaxParts) + " parts"; }
constexpr std::size_t kMaxVariants = 64;

// Brings an angle into one turn from zero. fmod keeps the sign of its input, so -30 needs the
// extra 360 to become 330, while 390 becomes 30 directly.
float Wrap(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}
// Signed shortest difference a - b in degrees.
float Diff(float a, float b) {
  // For 350 and 10 the wrapped difference is 340, which returns as -20; for 10 and 350 it is 20.
  // Exactly half a turn stays +180.
  float d = Wrap(a - b);
  return d > 180 ? d - 360 : d;
}
// True if the angle is over a glass part or less than margin degrees beside it. Glass at 0 with
// span 60 and margin 8 covers everything under 38 degrees to either side.
bool InGlass(const RingVariant& v, float angle, float margin) {
  for (const Glass& g : v.glass)
    if (std::abs(Diff(angle, g.center)) < g.span / 2 + margin) return true;
  return false;
}

// The pole hangs from the level of the ring's top face. With thickness 0.12 and height 1.2 its
// centre is at 0.06 - 0.6 = -0.54, so it reaches from 0.06 down to -1.14.
eng::MeshRenderer* AddPole(eng::World& w, eng::Transform* parent, const RingGeometry& g, float height) {
  eng::GameObject& pole = w.createObject("Pole", parent);
  pole.transform().setLocalPosition({0, g.thickness / 2 - height / 2, 0});
  return pole.addComponent<eng::MeshRenderer>(
      eng::MeshCache::instance().cylinder({.radius = g.poleRadius, .height = height, .segments = 40, .caps = true}),
      palette::Pole());
}

eng::GameObject* BuildRing(eng::World& w, eng::Transform* parent, const RingVariant& v, const RingGeometry& g) {
  eng::GameObject& ring = w.createObject(v.name, parent);
  auto* p = ring.addComponent<PlatformObj>();
  p->canLock = v.canLock;
  p->isReward = v.isReward;
  p->poleParts.push_back(AddPole(w, &ring.transform(), g, kRingPitch));
  // Two forms of the same pole are kept: this one with caps and 40 segments, and an open one with
  // 20.
  p->poleCapped = p->poleParts.back()->mesh();
  p->poleUncapped = eng::MeshCache::instance().cylinder(
      {.radius = g.poleRadius, .height = kRingPitch, .segments = 20, .caps = false});

  // Breakable glass, one piece per segment.
  for (const Glass& gl : v.glass) {
    // MakeArcPiece fills in the renderer, measures and whole mesh; the lines below add the rest
    // before the shape is copied into pieces.
    RingPiece shape;
    eng::GameObject& piece =
        MakeArcPiece(w, &ring.transform(), tags::kHopPlatform, gl.center, gl.span, g, nullptr, &shape);
    // The piece was made without a material. Glass renderers are listed here and solid ones in
    // Yuanhuans, which keeps the two groups apart.
    p->TouMingHuan.push_back(piece.getComponent<eng::MeshRenderer>());
    shape.glass = true;
    shape.standing = eng::MeshCache::instance().arcPrism(StandingShape(shape));
    p->pieces.push_back(shape);
  }
  // Solid pieces fill the rest, each at most pieceSpan wide, so they fly apart one by one.
  std::vector<std::pair<float, float>> gaps;  // [start, end) of solid runs
  // The file may list glass in any order, but the runs between parts need neighbours side by side,
  // so a copy is sorted by wrapped centre.
  std::vector<Glass> sorted = v.glass;
  std::sort(sorted.begin(), sorted.end(),
            [](const Glass& a, const Glass& b) { return Wrap(a.center) < Wrap(b.center); });
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const Glass& a = sorted[i];
    // The modulo pairs the last part with the first, which closes the circle.
    const Glass& b = sorted[(i + 1) % sorted.size()];
    // With a single part, a and b are the same: centre 0 and span 60 give start 30 and end -30,
    // which is raised to 330, a solid run of 300 degrees.
    float start = Wrap(a.center) + a.span / 2;
    float end = Wrap(b.center) - b.span / 2;
    while (end <= start) end += 360;
    gaps.emplace_back(start, end);
  }
  // Without glass the loop above adds no run, so the whole circle becomes one.
  if (sorted.empty()) gaps.emplace_back(0, 360);
  for (auto [start, end] : gaps) {
    const float total = end - start;
    // A run of 300 with pieceSpan 30 gives 10 pieces of 30, and a run of 100 gives 4 of 25. The
    // small subtraction keeps a quotient that rounding left just above 10 from becoming 11 pieces.
    const int n = std::max(1, static_cast<int>(std::ceil(total / g.pieceSpan - 1e-3f)));
    const float span = total / n;
    for (int k = 0; k < n; ++k) {
      RingPiece shape;
      eng::GameObject& piece =
          MakeArcPiece(w, &ring.transform(), tags::kPlatform, start + span * (k + 0.5f), span, g, nullptr, &shape);
      p->Yuanhuans.push_back(piece.getComponent<eng::MeshRenderer>());
      // The mover is attached at build time but switched off, so the piece stays put until it is
      // enabled.
      piece.addComponent<PlatformMove>()->setEnabled(false);
      // The ends of a run lie against glass, which shows their cut faces.
      shape.solidNeighbours = sorted.empty() || (k > 0 && k + 1 < n);
      shape.standing = eng::MeshCache::instance().arcPrism(StandingShape(shape));
      p->pieces.push_back(shape);
    }
  }
  // Comes after both loops, when pieces holds the glass and solid parts with their standing
  // meshes.
  p->ShowFaces(RingFaces::Standing);
  // Marked spots: flat discs on the breakable surface where the ball's path crosses it.
  for (float a : v.spots) {
    // The disc is 0.006 high and centred 0.004 above the ring's face, so it fills 0.001 to 0.007
    // above it and shares no plane with the surface.
    eng::Transform& at = MakeAnchor(w, &ring.transform(), "Pian", a, g.spotRadius, g.thickness / 2 + 0.004f);
    at.gameObject().addComponent<eng::MeshRenderer>(
        eng::MeshCache::instance().cylinder({.radius = 0.13f, .height = 0.006f, .segments = 32}), palette::Spot());
    (v.isReward ? p->rewardPians : p->pians).push_back(&at.gameObject());
  }
  // Decoration anchors on the pole, facing outward, only over solid parts.
  // Counted, not summed: each angle is a step from zero, with no rounding carried over.
  for (int k = 0;; ++k) {
    // A step of 30 tries 15, 45 and so on up to 345. With glass at 0, span 60 and clearance 8, the
    // angles 15 and 345 are dropped and ten anchors remain.
    const float a = g.anchorStep * (static_cast<float>(k) + 0.5f);
    if (a >= 360) break;
    if (!InGlass(v, a, g.anchorClearance))
      p->SpawnPoints.push_back(&MakeAnchor(w, &ring.transform(), "SpawnPoint", a, g.anchorRadius));
  }
  // Radius 0 puts these anchors on the ring's axis, so only their yaw tells the walls apart.
  for (float a : v.walls) p->m_WallPoint.push_back(&MakeAnchor(w, &ring.transform(), "WallPoint", a, 0));
  // Rings that cannot be locked get no such anchor, hence the null check further down.
  if (v.canLock) p->m_locked = &MakeAnchor(w, &ring.transform(), "LockPoint", v.lock, g.lockAnchorRadius);
  // Room on each anchor for what the decorator may put there (a long cluster stacks
  // obstacles), so decorating the ring as it comes to the top does not allocate.
  for (eng::Transform* a : p->SpawnPoints) a->reserveChildren(4);
  for (eng::Transform* a : p->m_WallPoint) a->reserveChildren(1);
  if (p->m_locked) p->m_locked->reserveChildren(1);
  // A separate copy of the list, so the anchors as built remain known if SpawnPoints changes.
  p->builtSpawnPoints = p->SpawnPoints;
  // The joined meshes of a deep ring, made when a tower is built (see PlatformObj::PrepareCovered).
  for (auto [name, joined] : {std::pair{"JoinedSolid", &p->joinedSolid}, std::pair{"JoinedGlass", &p->joinedGlass}}) {
    *joined = w.createObject(name, &ring.transform()).addComponent<eng::MeshRenderer>(nullptr, nullptr);
    (*joined)->setEnabled(false);
  }
  return &ring;
}

// The goal ring: a whole solid disc with the cage of the next skin and its lock button.
eng::GameObject* BuildGoalRing(eng::World& w, eng::Transform* parent, const RingGeometry& g) {
  eng::GameObject& goal = w.createObject("GoalRing", parent);
  auto* last = goal.addComponent<LastPlatformObj>();
  last->MeshRenderer.push_back(AddPole(w, &goal.transform(), g, 1.2f));
  for (int k = 0; k < 4; ++k) {
    // The goal ring never breaks: it is drawn standing from the start.
    RingPiece shape;
    // Four quarters centred on 45, 135, 225 and 315 close the full circle.
    MakeArcPiece(w, &goal.transform(), tags::kPlatform, 45.0f + 90.0f * k, 90.0f, g, nullptr, &shape);
    // Each quarter touches another solid one at both ends, never glass.
    shape.solidNeighbours = true;
    // Only the drawn mesh is replaced; the collider made by MakeArcPiece stays.
    shape.renderer->setMesh(eng::MeshCache::instance().arcPrism(StandingShape(shape)));
    last->MeshRenderer.push_back(shape.renderer);
  }
  auto& cache = eng::MeshCache::instance();
  const float top = g.thickness / 2;
  // Lock button, on the front-left when the goal ring stands at zero.
  eng::Transform& buttonAt = MakeAnchor(w, &goal.transform(), "AnNui", 215, 1.286f, top);
  eng::GameObject& cap = w.createObject("Button", &buttonAt);
  cap.setTag(std::string(tags::kAnNui));
  // The button shares the ring layer with the arc pieces, so kShadowMask includes it; its tag is
  // what sets it apart from them.
  cap.setLayer(kRingLayer);
  // Half the cap's height of 0.08, so its underside rests on the ring's top face.
  cap.transform().setLocalPosition({0, 0.04f, 0});
  cap.addComponent<eng::MeshRenderer>(cache.cylinder({.radius = 0.2f, .height = 0.08f, .segments = 32}),
                                      palette::Button());
  cap.addComponent<eng::CylinderCollider>(eng::CylinderColliderDesc{.radius = 0.2f, .height = 0.08f});
  last->m_AnNuiObj = cap.addComponent<AnNuiObj>();

  // The cage on the front-right: base, bars, roof, three padlocks.
  eng::Transform& cageAt = MakeAnchor(w, &goal.transform(), "Cage", 145, 1.15f, top);
  eng::GameObject& base = w.createObject("CageBase", &cageAt);
  base.addComponent<eng::MeshRenderer>(cache.cylinder({.radius = 0.3f, .height = 0.05f, .segments = 32}),
                                       palette::Cage());
  base.transform().setLocalPosition({0, 0.025f, 0});
  eng::GameObject& bars = w.createObject("CageBars", &cageAt);
  eng::Transform* barT[3] = {};
  for (int i = 0; i < 3; ++i) {
    eng::GameObject& bar = w.createObject("Bar", &bars.transform());
    // The bars stand at -50, 0 and 50 degrees on an arc of radius 0.27 on the cage's local -z
    // side; the middle one is at (0, 0.3, -0.27).
    const float a = glm::radians(-50.0f + 50.0f * i);
    bar.transform().setLocalPosition({0.27f * std::sin(a), 0.3f, -0.27f * std::cos(a)});
    bar.addComponent<eng::MeshRenderer>(cache.cylinder({.radius = 0.025f, .height = 0.6f, .segments = 12}),
                                        palette::Cage());
    barT[i] = &bar.transform();
  }
  eng::GameObject& roof = w.createObject("Roof", &bars.transform());
  // The bars end at 0.6 and the roof's underside is at 0.595, so they overlap slightly and leave
  // no gap. As a child of bars, the roof moves with them.
  roof.transform().setLocalPosition({0, 0.62f, 0});
  roof.addComponent<eng::MeshRenderer>(cache.cylinder({.radius = 0.3f, .height = 0.05f, .segments = 32}),
                                       palette::Cage());
  // The slots have a fixed order: base, bars, then the three padlocks in 2 to 4.
  last->showGameObjs[0] = &base;
  last->showGameObjs[1] = &bars;
  for (int i = 0; i < 3; ++i) {
    eng::GameObject& lock = BuildPadlock(w, cageAt, {0.12f, 0.12f, 0.06f});
    const float a = glm::radians(-40.0f + 40.0f * i);
    // The comparison counts as 0 or 1, which lifts the middle padlock to 0.34 while the outer two
    // stay at 0.22. Radius 0.33 puts them in front of the bars at 0.27.
    lock.transform().setLocalPosition({0.33f * std::sin(a), 0.22f + 0.12f * (i == 1), -0.33f * std::cos(a)});
    last->showGameObjs[2 + i] = &lock;
  }
  last->c1 = barT[0];
  last->c2 = barT[1];
  last->c3 = barT[2];
  eng::GameObject& spawn = w.createObject("SpawnPoint", &cageAt);
  spawn.transform().setLocalPosition({0, 0.2f, 0});
  last->spawnPoint = &spawn.transform();
  return &goal;
}

// Fills v from one JSON object and reports faults through f. The result is the state of f as a
// whole, so a fault recorded earlier also gives false, and v may then be only partly filled.
bool ReadVariant(JsonFields& f, const nlohmann::json& j, const std::string& where, RingVariant& v) {
  f.readString(j, where, "name", v.name);
  f.readFloat(j, where, "lock", v.lock, -360, 360, false);
  if (auto* c = f.field(j, where, "canLock", false)) {
    if (!c->is_boolean())
      f.fail(JsonFields::join(where, "canLock"), "must be true or false");
    else
      v.canLock = c->get<bool>();
  }
  if (const auto* glass = f.array(j, where, "glass")) {
    if (glass->empty())
      f.fail(JsonFields::join(where, "glass"), "needs at least one glass part: the ball falls through it");
    if (glass->size() > kMaxParts) f.fail(JsonFields::join(where, "glass"), MoreThanMaxParts());
    // Checking f.ok() on every turn ends the loop at the first bad entry, and skips it when the
    // list was already refused for its length.
    for (std::size_t i = 0; i < glass->size() && f.ok(); ++i) {
      Glass g;
      const std::string at = JsonFields::index(JsonFields::join(where, "glass"), i);
      f.readFloat((*glass)[i], at, "center", g.center, -360, 360);
      // The upper limit of 359 means one glass part alone cannot close the circle.
      f.readFloat((*glass)[i], at, "span", g.span, 1, 359);
      v.glass.push_back(g);
    }
  }
  // Both kinds of spot land in v.spots: BuildRing chooses between pians and rewardPians by
  // isReward, not by the key used in the file.
  for (const char* key : {"pians", "rewardPians", "walls"}) {
    const auto* arr = f.field(j, where, key, false);
    if (!arr) continue;
    if (!arr->is_array()) {
      f.fail(JsonFields::join(where, key), "must be a list of angles");
      continue;
    }
    if (arr->size() > kMaxParts) f.fail(JsonFields::join(where, key), MoreThanMaxParts());
    for (std::size_t i = 0; i < arr->size() && f.ok(); ++i) {
      float a = 0;
      if (f.parseFloat((*arr)[i], JsonFields::index(JsonFields::join(where, key), i), a, -360, 360))
        (std::string(key) == "walls" ? v.walls : v.spots).push_back(a);
    }
  }
  return f.ok();
}
}  // namespace

// Returns the live list, so a later registration changes what a held reference shows.
const std::vector<std::string>& RingVariantNames() { return g_ringNames; }

// Loads the document and passes it to the overload below, with the resolved path for use in
// messages.
bool RegisterRingTemplates(eng::World& world, std::string* error) {
  std::string err;
  auto doc = eng::resources::loadJson("templates/rings", &err);
  if (!doc) {
    if (error) *error = err;
    return false;
  }
  return RegisterRingTemplates(world, *doc,
                               eng::resources::resolve("templates/rings").value_or("templates/rings").string(), error);
}

// Does the actual work on a parsed document; file serves only to name the source of a fault.
bool RegisterRingTemplates(eng::World& world, const nlohmann::json& doc, const std::string& file, std::string* error) {
  JsonFields f(file);
  RingGeometry g;
  if (const auto* geo = f.field(doc, "", "geometry")) {
    f.readFloat(*geo, "geometry", "innerRadius", g.innerRadius, 0.05f, 10);
    f.readFloat(*geo, "geometry", "outerRadius", g.outerRadius, 0.1f, 10);
    f.readFloat(*geo, "geometry", "thickness", g.thickness, 0.01f, 2);
    f.readFloat(*geo, "geometry", "pieceSpan", g.pieceSpan, 2, 360);
    f.readFloat(*geo, "geometry", "anchorRadius", g.anchorRadius, 0, 10);
    f.readFloat(*geo, "geometry", "anchorStep", g.anchorStep, 2, 360);
    f.readFloat(*geo, "geometry", "anchorClearance", g.anchorClearance, 0, 180, false);
    f.readFloat(*geo, "geometry", "poleRadius", g.poleRadius, 0.01f, 10);
    f.readFloat(*geo, "geometry", "spotRadius", g.spotRadius, 0, 10);
    f.readFloat(*geo, "geometry", "lockAnchorRadius", g.lockAnchorRadius, 0, 10);
    // Compared only while nothing has failed, so the check works on radii that were read properly.
    if (f.ok() && g.outerRadius <= g.innerRadius) f.fail("geometry.outerRadius", "must exceed innerRadius");
  }
  std::vector<RingVariant> variants;
  if (const auto* arr = f.array(doc, "", "variants")) {
    if (arr->size() > kMaxVariants) f.fail("variants", "holds more than " + std::to_string(kMaxVariants) + " rings");
    for (std::size_t i = 0; i < arr->size() && f.ok(); ++i) {
      RingVariant v;
      ReadVariant(f, (*arr)[i], JsonFields::index("variants", i), v);
      variants.push_back(v);
    }
    if (arr->empty()) f.fail("variants", "needs at least one ring");
  }
  RingVariant reward;
  if (const auto* r = f.field(doc, "", "reward")) ReadVariant(f, *r, "reward", reward);
  // Set after reading, whatever the file says, so that BuildRing files the spots under
  // rewardPians.
  reward.isReward = true;
  // Nothing has been registered up to here: a bad document leaves g_ringNames and the world as
  // they were.
  if (!f.ok()) {
    if (error) *error = f.error();
    return false;
  }
  g_ringNames.clear();
  // Rings outlive the scene they stood in: the next level's tower takes them up again (onReuse).
  for (const RingVariant& v : variants) {
    g_ringNames.push_back(v.name);
    // v and g are captured by value because the world calls this after these locals are gone.
    world.registerPrefab(v.name, [v, g](eng::World& w, eng::Transform* parent) { return BuildRing(w, parent, v, g); });
    world.keepPoolAcrossScenes(v.name);
  }
  world.registerPrefab(reward.name,
                       [reward, g](eng::World& w, eng::Transform* parent) { return BuildRing(w, parent, reward, g); });
  world.keepPoolAcrossScenes(reward.name);
  // Has a fixed name and needs only the geometry. Unlike the other rings, its pool is not marked
  // to be kept across scenes.
  world.registerPrefab("GoalRing", [g](eng::World& w, eng::Transform* parent) { return BuildGoalRing(w, parent, g); });
  return true;
}

}  // namespace rf
