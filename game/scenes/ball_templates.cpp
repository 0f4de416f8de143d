// Ball templates, one per skin (from assets/skins.json), with the shield and the shadow.
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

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
#include "game/ui/skin_pictures.h"

namespace rf {
namespace {
std::vector<std::string> g_ballNames;

// The patterned skins' paint, laid round the ball's sphere by its uvs (u round from +z, v from
// the top pole): body and second colour both in the picture, so neither is multiplied away.
// The ball faces the camera with -z, where its picture shows its front.
eng::Image PatternImage(const SkinDef& s) {
  constexpr int kW = 128, kH = 64;
  eng::Image img;
  img.width = kW;
  img.height = kH;
  img.rgba.resize(static_cast<std::size_t>(kW) * kH * 4);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float yaw = (static_cast<float>(x) + 0.5f) / kW * glm::two_pi<float>();
      const float polar = (static_cast<float>(y) + 0.5f) / kH * glm::pi<float>();
      const glm::vec3 dir{std::sin(yaw) * std::sin(polar), std::cos(polar), std::cos(yaw) * std::sin(polar)};
      const glm::vec3 c = SkinSurfaceColor(s, {dir.x, dir.y, -dir.z});
      std::uint8_t* px = &img.rgba[(static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)) * 4];
      for (int k = 0; k < 3; ++k) px[k] = static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
      px[3] = 255;
    }
  return img;
}

// Painted the first time a ball of the skin is drawn: start-up paints none, headless never.
eng::TextureId PatternTexture(const SkinDef& s) {
  if (s.pattern == SkinPattern::Solid || s.pattern == SkinPattern::Glow) return 0;
  return eng::TextureRegistry::instance().addGenerated([s] { return PatternImage(s); });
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
    m.texture = PatternTexture(s);
    // A painted ball takes its colours from the picture alone.
    m.color = m.texture ? glm::vec4(1.0f) : s.color;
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
