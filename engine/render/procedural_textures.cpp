// Procedural texture generation from signed distances, antialiased over one pixel.
#include "engine/render/procedural_textures.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>

#include "engine/core/random.h"

namespace eng {

namespace {

// Opaque white. Sizes below 1 become 1, so callers loop over and divide by img.width and
// img.height, not their own arguments.
Image blank(int w, int h) {
  Image img;
  img.width = std::max(1, w);
  img.height = std::max(1, h);
  img.rgba.assign(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4, 255);
  return img;
}

// Clamped before scaling, so a coverage of -3 or 40 gives 0 or 255 instead of wrapping; 0.5 gives
// 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Distance to a segment whose radius tapers from ra at a to rb at b.
float taperedCapsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float ra, float rb) {
  const glm::vec2 ab = b - a;
  // Divides by the squared length, so a and b must differ; the arms run from 0.3 to at least 0.6
  // out.
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t)) - glm::mix(ra, rb, t);
}

struct Splat {
  float wobble[5][2];  // amplitude, phase of harmonics 2..6 of the blob's rim
  struct Arm {
    glm::vec2 a, b;
    float ra, rb, drop;
  };
  Arm arms[9];
  int armCount;
  glm::vec3 drops[12];  // x, y, radius
  int dropCount;

  explicit Splat(std::uint32_t seed) {
    // The order of the draws below fixes the picture: adding, removing or moving one changes what
    // each seed gives.
    Random rng(seed * 2654435761u + 12345u);
    for (auto& w : wobble) {
      w[0] = rng.range(0.02f, 0.07f);
      w[1] = rng.range(0.0f, glm::two_pi<float>());
    }
    armCount = rng.range(5, 10);
    const float turn = glm::two_pi<float>() / static_cast<float>(armCount);
    for (int i = 0; i < armCount; ++i) {
      // Each arm keeps to the middle 70 % of its own slice, so neighbours stay at least 0.3 of a
      // slice apart: 21.6 degrees with five arms.
      const float ang = turn * (static_cast<float>(i) + rng.range(0.15f, 0.85f));
      const glm::vec2 dir(std::cos(ang), std::sin(ang));
      const float len = rng.range(0.6f, 0.86f);
      // Starting at 0.3 with a radius of 0.07 or more, an arm reaches in to 0.23, inside the rim's
      // lowest 0.26, so it always joins the blob.
      arms[i] = {dir * 0.3f, dir * len, rng.range(0.07f, 0.11f), rng.range(0.02f, 0.035f), rng.range(0.045f, 0.075f)};
    }
    dropCount = rng.range(6, 12);
    for (int i = 0; i < dropCount; ++i) {
      const float ang = rng.range(0.0f, glm::two_pi<float>());
      // Farthest paint is 0.88 + 0.055 = 0.935 here and 0.86 + 0.075 = 0.935 for an arm's bead, so
      // nothing is cut off at the square's edge.
      const float dist = rng.range(0.58f, 0.88f);
      drops[i] = {std::cos(ang) * dist, std::sin(ang) * dist, rng.range(0.02f, 0.055f)};
    }
  }

  // Signed distance in the unit square [-1, 1]^2 (negative inside the paint).
  float distance(glm::vec2 p) const {
    const float r = glm::length(p);
    const float ang = std::atan2(p.y, p.x);
    float rim = 0.4f;
    // Whole-number harmonics make the rim meet itself where atan2 jumps from pi to -pi. Five
    // amplitudes of at most 0.07 keep it within 0.4 * (1 -+ 0.35), or 0.26 to 0.54.
    for (int k = 0; k < 5; ++k) rim += wobble[k][0] * 0.4f * std::sin(static_cast<float>(k + 2) * ang + wobble[k][1]);
    float d = r - rim;
    for (int i = 0; i < armCount; ++i) {
      const Arm& a = arms[i];
      d = std::min(d, taperedCapsule(p, a.a, a.b, a.ra, a.rb));
      d = std::min(d, glm::length(p - a.b) - a.drop);  // the bead at the arm's end
    }
    for (int i = 0; i < dropCount; ++i) d = std::min(d, glm::length(p - glm::vec2(drops[i])) - drops[i].z);
    return d;
  }
};

}  // namespace

Image makeSplatImage(std::uint32_t seed, int size) {
  Image img = blank(size, size);
  const Splat splat(seed);
  // One pixel's width in the -1..1 square: 1/64 at size 128.
  const float px = 2.0f / static_cast<float>(img.width);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const glm::vec2 p((static_cast<float>(x) + 0.5f) * px - 1.0f, (static_cast<float>(y) + 0.5f) * px - 1.0f);
      // A pixel centred on the edge gets 0.5; half a pixel further in gives 1, half a pixel out 0.
      const float coverage = 0.5f - splat.distance(p) / px;
      img.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) * 4 +
               3] = toByte(coverage);
    }
  return img;
}

namespace {
// `f` maps distance from the centre, 0 to 1, to alpha. Corners lie beyond 1 and are held there, so
// f(1) must be 0 for them to stay clear.
template <class Falloff>
Image radial(int size, Falloff f) {
  Image img = blank(size, size);
  const float half = static_cast<float>(img.width) * 0.5f;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const glm::vec2 p((static_cast<float>(x) + 0.5f - half) / half, (static_cast<float>(y) + 0.5f - half) / half);
      img.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) * 4 +
               3] = toByte(f(std::min(1.0f, glm::length(p))));
    }
  return img;
}
}  // namespace

Image makeSoftShadowImage(int size) {
  return radial(size, [](float r) {
    // Halfway out, s is 0.75 and alpha 0.5625.
    const float s = 1.0f - r * r;
    return s * s;  // smooth at the centre, zero slope at the rim
  });
}

Image makeSoftDotImage(int size) {
  return radial(size, [](float r) { return 1.0f - glm::smoothstep(0.55f, 1.0f, r); });
}

Image makeGradientImage(int width, int height, const glm::vec4& top, const glm::vec4& bottom) {
  Image img = blank(width, height);
  for (int y = 0; y < img.height; ++y) {
    // Dividing by height - 1 lands the last row exactly on `bottom`; a single row takes `top`.
    const float t = img.height > 1 ? static_cast<float>(y) / static_cast<float>(img.height - 1) : 0.0f;
    const glm::vec4 c = glm::mix(top, bottom, t);
    for (int x = 0; x < img.width; ++x) {
      std::uint8_t* p =
          &img.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) *
                    4];
      for (int k = 0; k < 4; ++k) p[k] = toByte(c[k]);
    }
  }
  return img;
}

TextureId splatTexture(std::uint32_t seed) {
  static std::map<std::uint32_t, TextureId> made;
  auto it = made.find(seed);
  if (it != made.end()) return it->second;
  // The seed is captured by value because the painter can run after this call has returned.
  const TextureId id = TextureRegistry::instance().addGenerated([seed] { return makeSplatImage(seed); });
  made.emplace(seed, id);
  return id;
}

// Painted when first drawn, like the splats: a headless run's first level asked for the shadow
// (a quarter of a million instructions) and never showed it.
TextureId softShadowTexture() {
  static const TextureId id = TextureRegistry::instance().addGenerated([] { return makeSoftShadowImage(); });
  return id;
}

TextureId softDotTexture() {
  static const TextureId id = TextureRegistry::instance().addGenerated([] { return makeSoftDotImage(); });
  return id;
}

}  // namespace eng
