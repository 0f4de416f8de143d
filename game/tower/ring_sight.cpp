// Lines of sight through the planes of the rings above.
#include "game/tower/ring_sight.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rf {

namespace {
// The normal, toward higher yaws, of the line through the axis at `yaw` degrees.
glm::vec2 EdgeNormal(float yaw) {
  const float a = glm::radians(yaw);
  return {std::cos(a), -std::sin(a)};
}
constexpr float kWedgeSpan = 120.0f, kWedgeStep = 60.0f;
constexpr float kTouch = 0.01f;  // degrees: neighbours share their cut face
}  // namespace

SolidTop MakeSolidTop(std::span<const SolidSpan> pieces, float height, float radiusIn, float radiusOut) {
  SolidTop top;
  top.height = height;
  top.radiusIn = radiusIn;
  top.radiusOut = radiusOut;
  std::array<SolidSpan, 64> runs{};
  std::size_t n = 0;
  for (const SolidSpan& p : pieces) {
    if (n == runs.size()) return top;  // more than any ring holds: nothing said hidden
    if (p.span <= 0) continue;
    runs[n++] = {std::fmod(std::fmod(p.start, 360.0f) + 360.0f, 360.0f), p.span};
  }
  // By start; a handful of pieces, in place.
  for (std::size_t i = 1; i < n; ++i)
    for (std::size_t j = i; j > 0 && runs[j].start < runs[j - 1].start; --j) std::swap(runs[j], runs[j - 1]);
  // Runs of pieces that touch.
  std::size_t m = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (m > 0 && runs[i].start <= runs[m - 1].start + runs[m - 1].span + kTouch)
      runs[m - 1].span = std::max(runs[m - 1].span, runs[i].start + runs[i].span - runs[m - 1].start);
    else
      runs[m++] = runs[i];
  }
  // The last run may go on into the first, past 360.
  if (m > 1 && runs[m - 1].start + runs[m - 1].span + kTouch >= runs[0].start + 360.0f) {
    const float end = std::max(runs[0].start + 360.0f + runs[0].span, runs[m - 1].start + runs[m - 1].span);
    runs[0] = {runs[m - 1].start, end - runs[m - 1].start};
    --m;
  }
  if (m == 1 && runs[0].span >= 360.0f - kTouch) {
    top.whole = true;
    return top;
  }
  for (std::size_t i = 0; i < m; ++i) {
    const SolidSpan& r = runs[i];
    for (float from = r.start;; from += kWedgeStep) {
      if (top.wedges == SolidTop::kMaxWedges) return top;  // the rest stays out: said to show
      const float to = std::min(from + kWedgeSpan, r.start + r.span);
      top.wedge[static_cast<std::size_t>(top.wedges++)] = {EdgeNormal(from), EdgeNormal(to)};
      if (to >= r.start + r.span) break;
    }
  }
  return top;
}

SolidTop Placed(const SolidTop& top, float sinYaw, float cosYaw, float rise) {
  SolidTop out = top;
  out.height += rise;
  auto turn = [&](glm::vec2 v) { return glm::vec2(v.x * cosYaw + v.y * sinYaw, v.y * cosYaw - v.x * sinYaw); };
  for (int i = 0; i < top.wedges; ++i) {
    SolidTop::Wedge& w = out.wedge[static_cast<std::size_t>(i)];
    w.from = turn(w.from);
    w.to = turn(w.to);
  }
  return out;
}

bool HiddenBy(const eng::SectorHull& hull, const glm::vec3& eye, const SolidTop& top, float margin) {
  if (hull.corners == 0 || !(hull.yHi < top.height && top.height < eye.y)) return false;
  // Along a line to the eye a point at height y crosses the plane at t = (h - y) / (eye - y) of
  // the way: lower points further. Every crossing is a blend of the hull's corners each moved
  // to the lowest and the highest t, so it lies within their outline; the wedges, and the disc
  // the tops' outer edge holds, are convex, and the tops' inner edge is met by a line.
  const float tNear = (top.height - hull.yHi) / (eye.y - hull.yHi);
  const float tFar = (top.height - hull.yLo) / (eye.y - hull.yLo);
  const glm::vec2 e(eye.x, eye.z);
  // Most stretches lie under no solid top at all: one point tells.
  const float outer = top.radiusOut - margin, inner = top.radiusIn + margin;
  const glm::vec2 first = hull.corner[0] + (e - hull.corner[0]) * tNear;
  const float firstRadius2 = glm::dot(first, first);
  if (!(outer > 0) || firstRadius2 > outer * outer || firstRadius2 < inner * inner) return false;
  if (!top.whole) {
    bool under = false;
    for (int w = 0; w < top.wedges && !under; ++w)
      under = glm::dot(top.wedge[static_cast<std::size_t>(w)].from, first) >= margin &&
              glm::dot(top.wedge[static_cast<std::size_t>(w)].to, first) <= -margin;
    if (!under) return false;
  }
  std::array<glm::vec2, std::size_t{2} * eng::SectorHull::kMaxCorners> q;
  const int n = 2 * hull.corners;
  glm::vec2 sum(0.0f);
  for (int i = 0; i < hull.corners; ++i) {
    const glm::vec2 c = hull.corner[static_cast<std::size_t>(i)];
    for (int k = 0; k < 2; ++k) {
      const float t = k == 0 ? tNear : tFar;
      const glm::vec2 p = c + (e - c) * t;
      if (glm::dot(p, p) > outer * outer) return false;
      q[(static_cast<std::size_t>(i) * 2) + static_cast<std::size_t>(k)] = p;
      sum += p;
    }
  }
  // Clear of the inner edge: all on the far side of a line at radiusIn across their middle.
  const float middle = glm::length(sum);
  if (!(middle > 0)) return false;
  const glm::vec2 across = sum / middle;
  for (int i = 0; i < n; ++i)
    if (glm::dot(across, q[static_cast<std::size_t>(i)]) < inner) return false;
  if (top.whole) return true;
  for (int w = 0; w < top.wedges; ++w) {
    const SolidTop::Wedge& wedge = top.wedge[static_cast<std::size_t>(w)];
    bool inside = true;
    for (int i = 0; i < n && inside; ++i) {
      const glm::vec2 p = q[static_cast<std::size_t>(i)];
      inside = glm::dot(wedge.from, p) >= margin && glm::dot(wedge.to, p) <= -margin;
    }
    if (inside) return true;
  }
  return false;
}

}  // namespace rf
