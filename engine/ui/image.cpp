// Image geometry: plain quads on the fast path, fans for rounded corners and fills.
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/ui/draw_helpers.h"
#include "engine/ui/image_geometry.h"

namespace eng::ui {

// Rounded rectangles and radial fills are built as outlines in the context's scratch buffers and
// drawn as fans; the rest needs one quad. A radial fill leaves n at zero, so fillOrigin has no
// effect on it.
void Image::draw(DrawContext& ctx) {
  const glm::vec4 color = drawColor();
  if (color.a <= 0) return;
  const Rect& r = ctx.local;
  if (r.width() <= 0 || r.height() <= 0) return;
  const float fill = in_.fillMethod == FillMethod::None ? 1.0f : std::clamp(in_.fillAmount, 0.0f, 1.0f);
  if (fill <= 0) return;
  const UvMap uv = UvMap::forRect(r, in_.uvRect);
  const bool fromEnd = in_.fillOrigin == FillOrigin::End;

  // The part a linear fill keeps, as a half-plane dot(n, p) <= limit.
  glm::vec2 n{0.0f};
  // Filling from the end flips the normal, so the limit is negated too. For x from 0 to 200 and
  // fill 0.25, End gives n.x = -1 and limit = -150, which keeps x >= 150.
  float limit = 0;
  if (in_.fillMethod == FillMethod::Horizontal) {
    n = {fromEnd ? -1.0f : 1.0f, 0.0f};
    limit = fromEnd ? -(r.max.x - fill * r.width()) : r.min.x + fill * r.width();
  } else if (in_.fillMethod == FillMethod::Vertical) {
    n = {0.0f, fromEnd ? -1.0f : 1.0f};
    limit = fromEnd ? -(r.max.y - fill * r.height()) : r.min.y + fill * r.height();
  }
  const bool linear = n != glm::vec2(0.0f);

  if (in_.cornerRadius <= 0 && in_.fillMethod != FillMethod::Radial360) {
    Rect q = r;
    if (linear) {
      if (n.x > 0) q.max.x = limit;
      if (n.x < 0) q.min.x = -limit;
      if (n.y > 0) q.max.y = limit;
      if (n.y < 0) q.min.y = -limit;
    }
    // The UVs come from the trimmed corners through the map of the full rectangle, so a partial
    // bar crops its texture instead of squeezing it.
    addLocalQuad(ctx.list, ctx.toWindow, q.min, q.max, uv({q.min.x, q.max.y}), uv({q.max.x, q.min.y}), color,
                 in_.sprite, false);
    return;
  }

  rectOutline(r, in_.cornerRadius, in_.cornerSegments, ctx.scratchA);
  if (in_.fillMethod == FillMethod::Radial360) {
    const bool closed = radialRim(ctx.scratchA, r.center(), fill, in_.fillClockwise, ctx.scratchB);
    addLocalFan(ctx.list, ctx.toWindow, r.center(), ctx.scratchB.data(), ctx.scratchB.size(), closed, color, in_.sprite,
                uv);
  } else if (linear && fill < 1) {
    clipConvex(ctx.scratchA, n, limit, ctx.scratchB);
    // The fan needs a centre inside the kept part; below half fill the rectangle's own centre lies
    // outside it.
    addLocalFan(ctx.list, ctx.toWindow, centroid(ctx.scratchB), ctx.scratchB.data(), ctx.scratchB.size(), true, color,
                in_.sprite, uv);
  } else {
    addLocalFan(ctx.list, ctx.toWindow, r.center(), ctx.scratchA.data(), ctx.scratchA.size(), true, color, in_.sprite,
                uv);
  }
}

}  // namespace eng::ui
