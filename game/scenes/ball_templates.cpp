// Ball templates, one per skin (from assets/skins.json), with the shield and the shadow.
#include <cmath>

#include "engine/physics/physics.h"
#include "engine/render/image.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_renderer.h"
#include "game/ball/ball_controller.h"
#include "game/ball/ball_shadow.h"
#include "game/data/skin_catalog.h"
#include "game/scenes/layers.h"
#include "game/scenes/palette.h"
#include "game/scenes/scene_data.h"
#include "game/scenes/template_library.h"

namespace rf {
namespace {
std::vector<std::string> g_ballNames;

// A small equirectangular picture for the patterned skins.
eng::TextureId PatternTexture(const SkinDef& s) {
  if (s.pattern == SkinPattern::Solid || s.pattern == SkinPattern::Glow) return 0;
  eng::Image img;
  img.width = 64;
  img.height = 32;
  img.rgba.resize(64 * 32 * 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      bool second = false;
      if (s.pattern == SkinPattern::Stripe) {
        second = (y / 4) % 2 == 1 && y > 6 && y < 26;
      } else {
        const float cx = std::fmod(x + (y / 8 % 2) * 4.0f, 8.0f) - 4.0f,
                    cy = std::fmod(static_cast<float>(y), 8.0f) - 4.0f;
        second = cx * cx + cy * cy < 4.5f;
      }
      const glm::vec4 c = second ? s.secondaryColor : glm::vec4(1, 1, 1, 1);
      // The body colour multiplies the texture; for the second colour undo it as far as it goes.
      glm::vec4 out = c;
      if (second)
        for (int k = 0; k < 3; ++k) out[k] = s.color[k] > 0.05f ? std::min(1.0f, c[k] / s.color[k]) : c[k];
      for (int k = 0; k < 4; ++k)
        img.rgba[(static_cast<std::size_t>(y) * 64 + x) * 4 + k] =
            static_cast<std::uint8_t>(std::clamp(out[k], 0.0f, 1.0f) * 255);
    }
  return eng::TextureRegistry::instance().add(std::move(img));
}

// The ball spans about 90 pixels of a 1080-wide window: 24 segments keep even the shield's
// outline within half a pixel of round, at half the triangles of 32.
constexpr int kBallSegments = 24, kBallRings = 12;

eng::GameObject* BuildBall(eng::World& w, const SkinDef& s, const eng::MaterialPtr& body, const BallFeel& feel) {
  eng::GameObject& ball = w.createObject("Ball" + std::to_string(s.id));
  ball.setLayer(kBallLayer);
  ball.addComponent<eng::SphereCollider>(eng::SphereColliderDesc{.radius = feel.radius});
  // The ball only rises and falls: the tower turns under it, and no contact may carry it off its line.
  auto* rb = ball.addComponent<eng::RigidBody>(
      eng::RigidBodyDesc{.type = eng::BodyType::Dynamic,
                         .mass = feel.mass,
                         .collisionMask = ~eng::layerBit(kBallLayer),
                         .constraints = eng::kFreezePositionX | eng::kFreezePositionZ});
  eng::GameObject& visual = w.createObject("Body", &ball.transform());
  visual.addComponent<eng::MeshRenderer>(
      eng::MeshCache::instance().sphere({.radius = feel.radius, .segments = kBallSegments, .rings = kBallRings}), body);
  auto* bc = ball.addComponent<BallController>();
  bc->m_Rigidbody = rb;
  bc->jumpForce = s.jumpForce;
  bc->aniTransform = &visual.transform();
  bc->bodyObj = &visual;
  bc->donghuaAnimation = s.donghuaAnimation;
  bc->effectName = s.effectName;
  bc->colorId = s.colorId;
  bc->shieldObj = kShieldTemplate;
  auto* shadow = ball.addComponent<BallShadow>();
  shadow->m_LayerMask = kShadowMask;
  // Room for the shield a revive attaches, so reviving in a level does not allocate.
  ball.transform().reserveChildren(ball.transform().childCount() + 2);
  return &ball;
}
}  // namespace

const std::vector<std::string>& BallTemplateNames() { return g_ballNames; }

bool RegisterBallTemplates(eng::World& world, std::string* error) {
  const SkinCatalog& catalog = SkinCatalog::Instance();
  if (catalog.skins().size() < static_cast<std::size_t>(SkinCatalog::kSkinCount)) {
    if (error) *error = "skins: the catalog holds fewer than " + std::to_string(SkinCatalog::kSkinCount) + " skins";
    return false;
  }
  const BallFeel feel = LoadedSceneData().feel;
  g_ballNames.clear();
  for (const SkinDef& s : catalog.skins()) {
    eng::Material m;
    m.color = s.color;
    m.texture = PatternTexture(s);
    m.specular = s.pattern == SkinPattern::Glow ? 0.9f : 0.55f;
    m.shininess = s.pattern == SkinPattern::Glow ? 64 : 40;
    eng::MaterialPtr body = eng::makeMaterial(m);
    const std::string name = "Ball" + std::to_string(s.id);
    g_ballNames.push_back(name);
    world.registerPrefab(name, [s, body, feel](eng::World& w, eng::Transform* parent) {
      eng::GameObject* b = BuildBall(w, s, body, feel);
      if (parent) b->transform().setParent(parent, false);
      return b;
    });
  }
  world.registerPrefab(kShieldTemplate, [feel](eng::World& w, eng::Transform* parent) {
    eng::GameObject& o = w.createObject("Shield", parent);
    o.addComponent<eng::MeshRenderer>(
        eng::MeshCache::instance().sphere(
            {.radius = feel.radius * 1.6f, .segments = kBallSegments, .rings = kBallRings}),
        palette::Shield());
    return &o;
  });
  world.registerPrefab("Shadow", [](eng::World& w, eng::Transform* parent) {
    eng::GameObject& o = w.createObject("Shadow", parent);
    o.setLayer(eng::kIgnoreRaycastLayer);
    o.addComponent<eng::MeshRenderer>(eng::MeshCache::instance().quad({.size = {1, 1}}), palette::Shadow());
    return &o;
  });
  return true;
}

}  // namespace rf
