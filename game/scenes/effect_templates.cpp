// Effect templates: particle bursts, paint splats and the flying coin.
#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/procedural_textures.h"
#include "game/data/skin_catalog.h"
#include "game/fx/auto_return.h"
#include "game/fx/coin_move.h"
#include "game/fx/destroy_after.h"
#include "game/scenes/palette.h"
#include "game/scenes/template_library.h"

namespace rf {
namespace {
// A burst handed out again starts with no particles left from its last use.
void ClearParticles(eng::GameObject& o) {
  // Looks at the root only, which is where the builders below put their emitter; an object without
  // one is left alone.
  if (auto* e = o.getComponent<eng::ParticleEmitter>()) e->clear();
}

// `life` goes to AutoReturn and is counted apart from the particles' own lifetimes. Each call here
// passes more than the burst's longest lifetime, such as 0.6 against 0.45 for "Huan"; raise both
// together, or particles may be cut off.
void RegisterBurst(eng::World& world, const std::string& name, const eng::ParticleEmitterDesc& d, float life) {
  world.registerPrefab(
      name,
      [d, life, name](eng::World& w, eng::Transform* parent) {
        eng::GameObject& o = w.createObject(name, parent);
        o.addComponent<eng::ParticleEmitter>(d);
        o.addComponent<AutoReturn>(life);
        return &o;
      },
      ClearParticles);
}

eng::ParticleEmitterDesc Burst(int count, glm::vec4 from, glm::vec4 to, float speedMin, float speedMax, float size,
                               float cone = 180, float lifeMin = 0.35f, float lifeMax = 0.7f) {
  eng::ParticleEmitterDesc d;
  // Capacity and burst size are the same number, so the whole burst fits with no room to spare.
  d.capacity = count;
  d.burstOnEnable = count;
  d.coneAngle = cone;
  d.speedMin = speedMin;
  d.speedMax = speedMax;
  d.lifetimeMin = lifeMin;
  d.lifetimeMax = lifeMax;
  d.startColor = from;
  d.endColor = to;
  d.startSize = size;
  // Particles shrink to a fifth of their size, for example from 0.1 to 0.02, while their colour
  // runs from `from` to `to`.
  d.endSize = size * 0.2f;
  // The default pull is downward; callers that want drifting or rising particles overwrite it in
  // the returned description before registering it.
  d.gravity = {0, -6, 0};
  return d;
}
}  // namespace

// Has no failure of its own and returns true; the signature matches the other Register functions
// so that RegisterTemplates can chain them.
bool RegisterEffectTemplates(eng::World& world, std::string* error) {
  (void)error;
  const glm::vec4 gold{1.0f, 0.84f, 0.25f, 1}, white{1, 1, 1, 1}, clear{1, 1, 1, 0};

  RegisterBurst(world, "Partical_hitextrm", Burst(36, white, {1.0f, 0.85f, 0.3f, 0}, 1.5f, 3.2f, 0.09f), 1.0f);
  {
    auto d = Burst(48, {1, 1, 1, 0.9f}, {1, 1, 1, 0}, 2.5f, 3.5f, 0.08f, 90, 0.4f, 0.6f);
    d.direction = {0, 0, 1};
    // Without the helper's downward pull the ring spreads evenly instead of sagging.
    d.gravity = {0, 0, 0};
    d.spawnRadius = 0.3f;
    d.additive = true;
    RegisterBurst(world, "Partical_Ring", d, 3.0f);
  }
  {
    auto d = Burst(24, {1, 1, 1, 0.7f}, {1, 1, 1, 0}, 1.5f, 2.2f, 0.07f, 100, 0.25f, 0.45f);
    d.gravity = {0, 0, 0};
    d.spawnRadius = 1.2f;
    RegisterBurst(world, "Huan", d, 0.6f);
  }
  RegisterBurst(world, "Particle_coin", Burst(14, gold, {1, 1, 0.6f, 0}, 0.8f, 1.8f, 0.07f), 0.8f);
  RegisterBurst(world, "Particle_suo", Burst(30, gold, {1, 0.6f, 0.2f, 0}, 1.2f, 3.0f, 0.1f), 1.2f);
  {
    auto d = Burst(90, {1, 0.4f, 0.6f, 1}, {0.3f, 0.8f, 1, 0}, 3.0f, 6.5f, 0.12f, 35, 1.2f, 2.0f);
    d.direction = {0, 1, 0};
    d.gravity = {0, -5, 0};
    // Registered directly because it needs its own offset and ends through DestroyAfter, where
    // RegisterBurst would add AutoReturn. It must pass ClearParticles itself.
    world.registerPrefab(
        "Partical_win",
        [d](eng::World& w, eng::Transform* parent) {
          eng::GameObject& o = w.createObject("Partical_win", parent);
          o.transform().setLocalPosition({0, 0.2f, -1.0f});
          o.addComponent<eng::ParticleEmitter>(d);
          o.addComponent<DestroyAfter>(3.0f);
          return &o;
        },
        ClearParticles);
  }
  {
    // The ball breaking on an obstacle: pieces of its colour (set when used) and a spray.
    auto d = Burst(60, white, {1, 1, 1, 0}, 1.8f, 4.6f, 0.16f, 180, 0.5f, 0.9f);
    d.gravity = {0, -7, 0};
    d.spawnRadius = 0.1f;
    RegisterBurst(world, "Ball_burst", d, 1.2f);
  }
  // Ring-break effects named by the themes.
  RegisterBurst(world, "Break_Shards", Burst(28, {0.85f, 0.95f, 1, 0.95f}, {0.7f, 0.9f, 1, 0}, 1.8f, 3.6f, 0.1f), 1.0f);
  // The lambda is called on the spot, so the finished description, not the lambda, is what gets
  // passed and copied.
  RegisterBurst(
      world, "Break_Sparks",
      [&] {
        auto d = Burst(34, {1, 0.95f, 0.6f, 1}, {1, 0.5f, 0.2f, 0}, 2.0f, 4.0f, 0.07f);
        d.additive = true;
        return d;
      }(),
      1.0f);
  RegisterBurst(
      world, "Break_Bubbles",
      [&] {
        auto d = Burst(22, {1, 1, 1, 0.8f}, {1, 1, 1, 0}, 0.8f, 1.8f, 0.14f);
        // Positive y makes the bubbles rise.
        d.gravity = {0, 2, 0};
        return d;
      }(),
      1.0f);
  RegisterBurst(
      world, "Break_Confetti",
      [&] {
        auto d = Burst(32, {1, 0.45f, 0.7f, 1}, {0.4f, 0.9f, 1.0f, 0}, 2.0f, 3.8f, 0.09f);
        return d;
      }(),
      1.0f);
  (void)clear;

  // Paint splats: a flat decal tinted with the skin's paint.
  std::uint32_t seed = 11;
  // The seed goes up by one per pool, 11 for the first and 12 for the second, so the pools don't
  // share a splat texture seed. Reordering the colours hands the seeds out differently.
  for (const auto& [pool, colour] : SkinCatalog::Instance().splatColors()) {
    eng::Material m;
    m.color = colour;
    m.texture = eng::splatTexture(seed++);
    m.transparent = true;
    m.unlit = true;
    // The splat lies flat on another surface; the bias keeps the two from flickering through each
    // other at equal depth.
    m.depthBias = 2;
    eng::MaterialPtr mat = eng::makeMaterial(m);
    // The builder outlives this loop, so it keeps its own copy of the name and holds on to the
    // material, which all splats of the pool are built with.
    world.registerPrefab(pool, [mat, name = pool](eng::World& w, eng::Transform* parent) {
      eng::GameObject& o = w.createObject(name, parent);
      o.addComponent<eng::MeshRenderer>(eng::MeshCache::instance().quad({.size = {0.42f, 0.42f}}), mat);
      return &o;
    });
  }

  // The flying coin: a spinning coin face under a moving node.
  world.registerPrefab("Coins", [](eng::World& w, eng::Transform* parent) {
    eng::GameObject& o = w.createObject("FlyingCoin", parent);
    // Three levels keep the turns apart: the root travels, the face is the child CoinMove is
    // given, and the disc below holds the fixed quarter turn that stands it upright. Merged into
    // one node, a spin would overwrite that quarter turn.
    eng::GameObject& face = w.createObject("Face", &o.transform());
    eng::GameObject& disc = w.createObject("Disc", &face.transform());
    disc.transform().setLocalEulerAngles({90, 0, 0});
    disc.addComponent<eng::MeshRenderer>(
        eng::MeshCache::instance().cylinder({.radius = 0.12f, .height = 0.035f, .segments = 24}), palette::Coin());
    auto* cm = o.addComponent<CoinMove>();
    cm->child = &face.transform();
    cm->targetScale = glm::vec3(0.5f);
    // Built inactive, so it neither shows nor moves until something activates it.
    o.setActive(false);
    return &o;
  });
  return true;
}

bool RegisterTemplates(eng::World& world, std::string* error) {
  // Stops at the first group that fails, with `error` set by that group; templates registered by
  // the groups before it stay in the world.
  return RegisterRingTemplates(world, error) && RegisterDecorationTemplates(world, error) &&
         RegisterBallTemplates(world, error) && RegisterEffectTemplates(world, error);
}

}  // namespace rf
