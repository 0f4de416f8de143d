// Small 2D geometry for the UI: axis-aligned rectangles and affine maps between an element's
// local space (canvas units, y up, origin at its pivot) and window pixels (y down).
#pragma once
#include <glm/glm.hpp>

namespace eng::ui {

struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  // Edges included, so a rectangle's corners hit.
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// p' = origin + x * p.x + y * p.y
struct Affine2 {
  glm::vec2 x{1.0f, 0.0f};
  glm::vec2 y{0.0f, 1.0f};
  glm::vec2 origin{0.0f};

  glm::vec2 apply(glm::vec2 p) const { return origin + x * p.x + y * p.y; }
  glm::vec2 applyVector(glm::vec2 v) const { return x * v.x + y * v.y; }
  // (this * o).apply(p) == this->apply(o.apply(p))
  Affine2 operator*(const Affine2& o) const { return {applyVector(o.x), applyVector(o.y), apply(o.origin)}; }
  float determinant() const { return x.x * y.y - x.y * y.x; }
  // Maps back from the target space; false for a degenerate map (zero scale).
  bool inverseApply(glm::vec2 p, glm::vec2& out) const {
    const float det = determinant();
    if (det == 0.0f) return false;
    const glm::vec2 d = p - origin;
    out = {(d.x * y.y - d.y * y.x) / det, (x.x * d.y - x.y * d.x) / det};
    return true;
  }
};

// Bounds of a rectangle after an affine map (exact for unrotated maps).
inline Rect transformBounds(const Affine2& m, const Rect& r) {
  const glm::vec2 c[4] = {m.apply(r.min), m.apply({r.max.x, r.min.y}), m.apply(r.max), m.apply({r.min.x, r.max.y})};
  Rect out{c[0], c[0]};
  for (const glm::vec2& p : c) {
    out.min = glm::min(out.min, p);
    out.max = glm::max(out.max, p);
  }
  return out;
}

}  // namespace eng::ui
