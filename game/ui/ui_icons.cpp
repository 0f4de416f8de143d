// Icon shapes drawn from signed distances.
#include "game/ui/ui_icons.h"

#include <array>

#include "game/ui/sdf_painter.h"

namespace rf {

namespace {

using glm::vec2;
using glm::vec4;
// Builds icons from signed-distance shapes, with y pointing up. draw() chooses the shapes for an
// icon, MakeIconImage renders them into an image, and IconTexture registers that image on first
// request and hands out the same id afterwards. The coin has its own colours, while the other
// icons are white. Throughout, the minimum of distances joins shapes, and subtracting a constant
// from one grows it and rounds its corners.
constexpr vec4 kWhite{1, 1, 1, 1};

void drawCoin(sdf::Painter& p) {
  const vec4 rim{0.86f, 0.55f, 0.05f, 1};
  p.paint([](vec2 q) { return sdf::circle(q, 0.94f); }, rim);
  p.paintWith([](vec2 q) { return sdf::circle(q, 0.80f); },
              [](vec2 q) {
                // Lit from the top left.
                const float t = std::clamp(0.5f + 0.5f * (q.y - q.x) * 0.7f, 0.0f, 1.0f);
                // At (-0.5, 0.5) t is 0.85 and at (0.5, -0.5) it is 0.15, which puts the paler
                // yellow at the top left.
                return glm::mix(vec4(1.0f, 0.70f, 0.12f, 1), vec4(1.0f, 0.90f, 0.38f, 1), t);
              });
  // The absolute distance turns the disc into a ring, here covering radii from 0.585 to 0.655.
  p.paint([](vec2 q) { return std::abs(sdf::circle(q, 0.62f)) - 0.035f; }, {0.90f, 0.58f, 0.06f, 0.9f});
  p.paint([](vec2 q) { return sdf::star5(q * glm::vec2(1, 1) - vec2(0, 0.02f), 0.40f, 0.45f); },
          {0.94f, 0.62f, 0.08f, 1});
  p.paint([](vec2 q) { return sdf::arc(q, 0.70f, 0.05f, 1.9f, 2.9f); }, {1, 1, 1, 0.55f});
}

void drawLock(sdf::Painter& p) {
  // Shackle: the upper half of a ring, with straight legs into the body.
  p.paint(
      [](vec2 q) {
        // The half ring ends at (-0.34, 0.18) and (0.34, 0.18), exactly where the legs begin, so
        // the joins show no gap.
        const float ring = sdf::arc(q - vec2(0, 0.18f), 0.34f, 0.10f, 0.0f, 3.14159265f);
        const float legL = sdf::segment(q, {-0.34f, 0.18f}, {-0.34f, -0.1f}, 0.10f);
        const float legR = sdf::segment(q, {0.34f, 0.18f}, {0.34f, -0.1f}, 0.10f);
        return std::min(ring, std::min(legL, legR));
      },
      kWhite);
  p.paint([](vec2 q) { return sdf::box(q - vec2(0, -0.38f), {0.62f, 0.46f}, 0.14f); }, kWhite);
  // The keyhole is cut out rather than painted, so it has to come after the body.
  p.erase([](vec2 q) {
    return std::min(sdf::circle(q - vec2(0, -0.30f), 0.11f), sdf::segment(q, {0, -0.32f}, {0, -0.56f}, 0.05f));
  });
}

void drawReplay(sdf::Painter& p) {
  // Runs from about 52 to 344 degrees, leaving a gap of roughly 68 degrees on the right for the
  // arrow head.
  p.paint([](vec2 q) { return sdf::arc(q, 0.56f, 0.12f, 0.9f, 6.0f); }, kWhite);
  // Arrow head at the arc's start, pointing along the turn.
  const float a = 0.9f;
  // This is the arc's starting point, about (0.35, 0.44). The triangle is laid out around it, with
  // its lowest corner at about (0.41, 0.06).
  const vec2 tip{std::cos(a) * 0.56f, std::sin(a) * 0.56f};
  p.paint(
      [tip](vec2 q) {
        return sdf::triangle(q, tip + vec2(-0.34f, 0.16f), tip + vec2(0.30f, 0.22f), tip + vec2(0.06f, -0.38f));
      },
      kWhite);
}

void draw(Icon icon, sdf::Painter& p) {
  switch (icon) {
    case Icon::Coin:
      drawCoin(p);
      break;
    case Icon::Star:
      p.paint([](vec2 q) { return sdf::star5(q - vec2(0, -0.06f), 0.92f, 0.48f) - 0.03f; }, kWhite);
      break;
    case Icon::Lock:
      drawLock(p);
      break;
    case Icon::Close:
      p.paint(
          [](vec2 q) {
            return std::min(sdf::segment(q, {-0.5f, -0.5f}, {0.5f, 0.5f}, 0.14f),
                            sdf::segment(q, {-0.5f, 0.5f}, {0.5f, -0.5f}, 0.14f));
          },
          kWhite);
      break;
    case Icon::Check:
      p.paint(
          [](vec2 q) {
            // Both strokes share the point (-0.18, -0.40), which makes the corner of the tick
            // continuous.
            return std::min(sdf::segment(q, {-0.58f, 0.02f}, {-0.18f, -0.40f}, 0.15f),
                            sdf::segment(q, {-0.18f, -0.40f}, {0.60f, 0.44f}, 0.15f));
          },
          kWhite);
      break;
    case Icon::Play:
      p.paint([](vec2 q) { return sdf::triangle(q, {-0.42f, 0.62f}, {-0.42f, -0.62f}, {0.66f, 0}) - 0.08f; }, kWhite);
      break;
    case Icon::Video:
      p.paint([](vec2 q) { return sdf::box(q - vec2(-0.18f, 0), {0.52f, 0.40f}, 0.14f); }, kWhite);
      // The triangle's left corner at x = 0.30 lies inside the camera body, whose right edge is at
      // 0.34, so the two merge.
      p.paint([](vec2 q) { return sdf::triangle(q, {0.30f, 0}, {0.86f, 0.38f}, {0.86f, -0.38f}) - 0.04f; }, kWhite);
      break;
    case Icon::Replay:
      drawReplay(p);
      break;
    case Icon::Pause:
      p.paint(
          [](vec2 q) {
            return std::min(sdf::box(q - vec2(-0.28f, 0), {0.15f, 0.58f}, 0.08f),
                            sdf::box(q - vec2(0.28f, 0), {0.15f, 0.58f}, 0.08f));
          },
          kWhite);
      break;
    case Icon::Swipe:
      p.paint(
          [](vec2 q) {
            // The bar reaches x = 0.55 either way, just past the arrow bases at 0.52, so bar and
            // heads overlap.
            const float bar = sdf::segment(q, {-0.55f, 0}, {0.55f, 0}, 0.09f);
            const float l = sdf::triangle(q, {-0.92f, 0}, {-0.52f, 0.34f}, {-0.52f, -0.34f}) - 0.03f;
            const float r = sdf::triangle(q, {0.92f, 0}, {0.52f, -0.34f}, {0.52f, 0.34f}) - 0.03f;
            return std::min(bar, std::min(l, r));
          },
          kWhite);
      break;
    // Count is the number of icons, not a picture; asking for it leaves the image blank.
    case Icon::Count:
      break;
  }
}

}  // namespace

eng::Image MakeIconImage(Icon icon, int size, bool everyPixel) {
  sdf::Painter p(size, !everyPixel);
  draw(icon, p);
  return p.image();
}

eng::TextureId IconTexture(Icon icon) {
  // Sized by Icon::Count, so Count must stay the last enumerator and must not be passed in: it
  // would index one past the end.
  static std::array<eng::TextureId, static_cast<std::size_t>(Icon::Count)> ids{};
  eng::TextureId& id = ids[static_cast<std::size_t>(icon)];
  if (!id) id = eng::TextureRegistry::instance().addGenerated([icon] { return MakeIconImage(icon); });
  return id;
}

}  // namespace rf
