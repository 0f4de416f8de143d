// Ball pictures: per-pixel sphere shading with the skin's pattern, a highlight and a soft
// contact shadow; locked skins are desaturated and carry a padlock.
#include "game/ui/skin_pictures.h"

#include <array>
#include <string>

#include "engine/core/log.h"
#include "game/ui/sdf_painter.h"

namespace rf {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// Paints a ball picture in layers, back to front: contact shadow, halo for glowing skins, shaded
// sphere, reflection and, when locked, a padlock. Each layer hands the painter a signed distance
// for its shape and a colour or colour function, so a later layer covers an earlier one. picture()
// registers the results as textures on first request, in one table with a plain and a locked slot
// per skin. kRadius is the ball's radius in painter coordinates, where y points up.
constexpr float kRadius = 0.80f;

}  // namespace

// The pattern colour at a point of the unit sphere.
glm::vec3 SkinSurfaceColor(const SkinDef& s, glm::vec3 n) {
  const vec3 base(s.color), second(s.secondaryColor);
  switch (s.pattern) {
    case SkinPattern::Solid:
      return base;
    case SkinPattern::Stripe: {
      // A tilted band round the ball and two thin pinstripes beside it.
      const vec3 axis = glm::normalize(vec3(0.42f, 1.0f, 0.18f));
      // Both vectors have unit length, so t runs from -1 to 1 along the tilted axis and is 0 on
      // the middle of the band.
      const float t = glm::dot(n, axis);
      if (std::abs(t) < 0.20f) return second;
      // The pinstripes lie where |t| is between 0.36 and 0.48, one on each side of the band. For t
      // = -0.40 the inner difference is 0.02, so the point takes the second colour.
      if (std::abs(std::abs(t) - 0.42f) < 0.06f) return second;
      return base;
    }
    case SkinPattern::Dots: {
      // These are directions, brought to unit length in the loop. Each has z above 0, so the dots
      // sit on the half facing the viewer. The limit 0.955 is the cosine of about 17 degrees, the
      // angular radius of a dot.
      static const vec3 dots[] = {{0.0f, 0.0f, 1.0f},      {0.62f, 0.45f, 0.64f},   {-0.60f, 0.50f, 0.62f},
                                  {-0.45f, -0.62f, 0.64f}, {0.50f, -0.58f, 0.64f},  {0.0f, 0.92f, 0.38f},
                                  {0.93f, -0.05f, 0.36f},  {-0.94f, -0.02f, 0.33f}, {0.02f, -0.94f, 0.34f}};
      for (const vec3& d : dots)
        if (glm::dot(n, glm::normalize(d)) > 0.955f) return second;
      return base;
    }
    case SkinPattern::Glow: {
      // A bright core fading to the body colour at the rim.
      const float core = std::clamp((n.z - 0.35f) / 0.65f, 0.0f, 1.0f);
      return glm::mix(base, second, core * core);
    }
  }
  return base;
}

namespace {

// The weights add up to 1, so greys and white keep their brightness. A keep of 0 gives pure grey
// and 1 the unchanged colour.
vec3 desaturate(vec3 c, float keep) {
  const float l = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
  return glm::mix(vec3(l), c, keep);
}

}  // namespace

eng::Image MakeSkinImage(const SkinDef& skin, bool locked, int size, bool everyPixel) {
  sdf::Painter p(size, !everyPixel);
  // Contact shadow under the ball: a circle squeezed 4.2 times in height.
  p.paintWith([](vec2 q) { return sdf::circle((q - vec2(0, -0.86f)) * vec2(1, 4.2f), 0.62f); },
              [](vec2 q) {
                // Uses the same squeeze as the shape, so the fade follows the ellipse: alpha is
                // 0.28 in the middle and reaches 0 at the edge.
                const float t = std::clamp(glm::length((q - vec2(0, -0.86f)) * vec2(1, 4.2f)) / 0.62f, 0.0f, 1.0f);
                return vec4(0.02f, 0.03f, 0.10f, 0.28f * (1 - t * t));
              },
              {-0.64f, -1.0f, 0.64f, -0.70f}, 4.2f);
  if (skin.pattern == SkinPattern::Glow) {
    const vec4 halo(vec3(skin.secondaryColor), 1);
    p.paintWith([](vec2 q) { return sdf::circle(q, 0.97f); },
                [halo, locked](vec2 q) {
                  // t is 0 at the ball's edge and 1 at the halo's. Halfway, an unlocked skin gets
                  // alpha 0.45 * 0.25, about 0.11.
                  const float t = std::clamp((glm::length(q) - kRadius) / (0.97f - kRadius), 0.0f, 1.0f);
                  return vec4(vec3(halo), (locked ? 0.15f : 0.45f) * (1 - t) * (1 - t));
                },
                {-0.98f, -0.98f, 0.98f, 0.98f});
  }
  const vec3 light = glm::normalize(vec3(-0.45f, 0.60f, 0.66f));
  // Halfway between the light and the view direction (+z). The highlight peaks where the normal
  // matches it.
  const vec3 half = glm::normalize(light + vec3(0, 0, 1));
  p.paintWith([](vec2 q) { return sdf::circle(q, kRadius); },
              [&](vec2 q) {
                const vec2 u = q / kRadius;
                // Samples at or just past the edge can make the difference negative, and its
                // square root would then be NaN.
                const float zz = std::max(0.0f, 1.0f - glm::dot(u, u));
                const vec3 n(u.x, u.y, std::sqrt(zz));
                vec3 c = SkinSurfaceColor(skin, n);
                const float diffuse = std::max(0.0f, glm::dot(n, light));
                // Cubing keeps the rim light near the outline: it is 1 at n.z = 0 but only 0.125
                // at n.z = 0.5.
                const float rim = std::pow(1.0f - n.z, 3.0f);
                c = c * (0.42f + 0.62f * diffuse) + vec3(0.10f, 0.12f, 0.22f) * rim * 0.6f;
                const float specular = std::pow(std::max(0.0f, glm::dot(n, half)), 48.0f);
                c += vec3(specular * 0.75f);
                // Compresses the contrast as well as the colour: black becomes about 0.22 to 0.27
                // per channel and white about 0.77 to 0.82.
                if (locked) c = desaturate(c, 0.06f) * 0.55f + vec3(0.22f, 0.23f, 0.27f);
                return vec4(glm::clamp(c, 0.0f, 1.0f), 1);
              },
              {-kRadius, -kRadius, kRadius, kRadius});
  // A soft window reflection above the highlight.
  p.paint([](vec2 q) { return sdf::arc(q, 0.60f, 0.045f, 1.95f, 2.55f); }, {1, 1, 1, locked ? 0.18f : 0.40f},
          {-0.55f, 0.1f, 0.0f, 0.65f});
  if (locked) {
    const vec4 ink{0.13f, 0.15f, 0.24f, 0.85f};
    auto shackle = [](vec2 q) {
      const float ring = sdf::arc(q - vec2(0, 0.06f), 0.20f, 0.065f, 0.0f, 3.14159265f);
      const float l = sdf::segment(q, {-0.20f, 0.06f}, {-0.20f, -0.1f}, 0.065f);
      const float r = sdf::segment(q, {0.20f, 0.06f}, {0.20f, -0.1f}, 0.065f);
      return std::min(ring, std::min(l, r));
    };
    auto body = [](vec2 q) { return sdf::box(q - vec2(0, -0.22f), {0.34f, 0.25f}, 0.08f); };
    const sdf::Bounds lockBox{-0.45f, -0.55f, 0.45f, 0.38f};
    // The minimum of two distances joins the shapes, and subtracting 0.04 grows them. The white
    // shapes painted next leave that margin as a dark outline.
    p.paint([&](vec2 q) { return std::min(shackle(q), body(q)) - 0.04f; }, ink, lockBox);
    p.paint(shackle, {1, 1, 1, 1}, lockBox);
    p.paint(body, {1, 1, 1, 1}, lockBox);
    p.paint(
        [](vec2 q) {
          return std::min(sdf::circle(q - vec2(0, -0.18f), 0.065f), sdf::segment(q, {0, -0.2f}, {0, -0.33f}, 0.03f));
        },
        ink, lockBox);
  }
  return p.image();
}

namespace {

eng::TextureId picture(int id, bool locked) {
  static std::array<std::array<eng::TextureId, 2>, SkinCatalog::kSkinCount> ids{};
  // An id out of range shares skin 0's slots instead of reading outside the table.
  if (id < 0 || id >= SkinCatalog::kSkinCount) id = 0;
  eng::TextureId& slot = ids[static_cast<std::size_t>(id)][locked ? 1 : 0];
  if (slot) return slot;
  SkinDef fallback;
  fallback.id = id;
  fallback.color = fallback.secondaryColor = {0.7f, 0.72f, 0.78f, 1};
  const SkinDef* def = SkinCatalog::Instance().find(id);
  if (!def) eng::log::warn("skin picture " + std::to_string(id) + ": not in the skin catalog; drawn plain grey");
  // The skin is captured by copy, so the generator does not depend on the local fallback or on the
  // catalog entry.
  slot = eng::TextureRegistry::instance().addGenerated(
      [skin = def ? *def : fallback, locked] { return MakeSkinImage(skin, locked); });
  return slot;
}

}  // namespace

eng::TextureId SkinPicture(int id) { return picture(id, false); }
eng::TextureId LockedSkinPicture(int id) { return picture(id, true); }

}  // namespace rf
