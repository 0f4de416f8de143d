// Scenery materials.
#include "game/scenes/palette.h"

#include <map>
#include <tuple>

#include "engine/render/procedural_textures.h"

namespace rf::palette {
namespace {
// Makes the scenery's materials on first use and hands out the same ones from then on. Each named
// accessor keeps its material in a function-local static, while Solid keeps a map with one entry
// per colour. All of them but Shadow go through Make, whose defaults give an opaque, lit surface.
eng::MaterialPtr Make(glm::vec4 c, float spec = 0.35f, bool transparent = false, bool unlit = false) {
  eng::Material m;
  m.color = c;
  m.specular = spec;
  m.transparent = transparent;
  m.unlit = unlit;
  return eng::makeMaterial(m);
}
}  // namespace

const eng::MaterialPtr& Pole() {
  static auto m = Make({0.96f, 0.96f, 0.98f, 1}, 0.2f);
  return m;
}
const eng::MaterialPtr& Obstacle() {
  static auto m = Make({0.86f, 0.08f, 0.16f, 1}, 0.6f);
  return m;
}
const eng::MaterialPtr& Coin() {
  static auto m = Make({1.0f, 0.80f, 0.18f, 1}, 0.9f);
  return m;
}
const eng::MaterialPtr& LockCover() {
  static auto m = Make({0.42f, 0.45f, 0.52f, 1}, 0.7f);
  return m;
}
const eng::MaterialPtr& Button() {
  static auto m = Make({1.0f, 0.55f, 0.10f, 1}, 0.6f);
  return m;
}
const eng::MaterialPtr& Spot() {
  static auto m = Make({1, 1, 1, 0.85f}, 0.0f, true, true);
  return m;
}
const eng::MaterialPtr& Cage() {
  static auto m = Make({0.85f, 0.88f, 0.95f, 1}, 0.8f);
  return m;
}
const eng::MaterialPtr& Padlock() {
  static auto m = Make(kPadlockBody, 0.5f);
  return m;
}
const eng::MaterialPtr& PadlockRim() {
  static auto m = Make(kPadlockRim, 0.6f);
  return m;
}
const eng::MaterialPtr& Shield() {
  static auto m = Make({0.55f, 0.85f, 1.0f, 0.35f}, 0.9f, true);
  return m;
}
const eng::MaterialPtr& Shadow() {
  // Filled in by hand because Make has no parameter for a texture or a depth bias.
  static eng::MaterialPtr m = [] {
    eng::Material s;
    s.color = {0, 0, 0, 0.35f};
    s.texture = eng::softShadowTexture();
    s.transparent = true;
    s.unlit = true;
    s.depthBias = 2;
    return eng::makeMaterial(s);
  }();
  return m;
}
eng::MaterialPtr Solid(const glm::vec4& c) {
  static std::map<std::tuple<float, float, float, float>, eng::MaterialPtr> cache;
  // The key is the exact four floats, so colours that differ only by rounding get separate
  // materials.
  auto key = std::make_tuple(c.r, c.g, c.b, c.a);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // An alpha below 1 switches transparency on: {1, 0, 0, 0.5} is transparent, {1, 0, 0, 1} is
  // opaque.
  return cache[key] = Make(c, 0.45f, c.a < 1.0f);
}

}  // namespace rf::palette
