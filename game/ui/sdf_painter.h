// A tiny painter for the screens' generated pictures: shapes given as signed distances in a
// [-1, 1] square (y up), composited over each other with one pixel of antialiasing.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/image.h"

namespace rf::sdf {

inline float circle(glm::vec2 p, float r) { return glm::length(p) - r; }

inline float box(glm::vec2 p, glm::vec2 half, float radius = 0) {
  const glm::vec2 q = glm::abs(p) - half + glm::vec2(radius);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

inline float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  const glm::vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

inline float triangle(glm::vec2 p, glm::vec2 p0, glm::vec2 p1, glm::vec2 p2) {
  const glm::vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  const glm::vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
  const glm::vec2 q0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.0f, 1.0f);
  const glm::vec2 q1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.0f, 1.0f);
  const glm::vec2 q2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.0f, 1.0f);
  const float s = (e0.x * e2.y - e0.y * e2.x) < 0 ? -1.0f : 1.0f;
  const glm::vec2 d = glm::min(glm::min(glm::vec2(glm::dot(q0, q0), s * (v0.x * e0.y - v0.y * e0.x)),
                                        glm::vec2(glm::dot(q1, q1), s * (v1.x * e1.y - v1.y * e1.x))),
                               glm::vec2(glm::dot(q2, q2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -std::sqrt(d.x) * (d.y < 0 ? -1.0f : 1.0f);
}

// A five-pointed star of outer radius r; rf (0..1) sets how deep the notches are.
inline float star5(glm::vec2 p, float r, float rf) {
  const glm::vec2 k1{0.809016994f, -0.587785252f};
  const glm::vec2 k2{-k1.x, k1.y};
  p.x = std::abs(p.x);
  p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
  p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
  p.x = std::abs(p.x);
  p.y -= r;
  const glm::vec2 ba = rf * glm::vec2(-k1.y, k1.x) - glm::vec2(0, 1);
  const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
  return glm::length(p - ba * h) * ((p.y * ba.x - p.x * ba.y) < 0 ? -1.0f : 1.0f);
}

// A ring of radius r and half-thickness w, kept between angles a0 and a1 (radians,
// counter-clockwise from +x), with round ends.
inline float arc(glm::vec2 p, float r, float w, float a0, float a1) {
  float a = std::atan2(p.y, p.x);
  const float twoPi = 6.28318531f;
  while (a < a0) a += twoPi;
  while (a >= a0 + twoPi) a -= twoPi;
  if (a <= a1) return std::abs(glm::length(p) - r) - w;
  const glm::vec2 e0{std::cos(a0) * r, std::sin(a0) * r};
  const glm::vec2 e1{std::cos(a1) * r, std::sin(a1) * r};
  return std::min(glm::length(p - e0), glm::length(p - e1)) - w;
}

// A region of the square, (x0, y0) to (x1, y1) with y up, outside which a shape is empty:
// only its pixels are visited.
struct Bounds {
  float x0 = -1, y0 = -1, x1 = 1, y1 = 1;
};

// Straight-alpha RGBA accumulation, square, `n` pixels a side.
// A shape is asked about a block of pixels at once first, at its centre: far enough outside it
// (or inside), every pixel of the block would come out empty (or whole), and the block is
// done without asking for each. That holds for a shape whose value changes no more than the
// point moves, as true distances do (and their min, max, abs and shifts); a shape stretched by
// a factor says so with `stretch`.
class Painter {
 public:
  // `wholeBlocks` false asks the shape at every pixel: the slow way, the same picture.
  explicit Painter(int n, bool wholeBlocks = true)
      : n_(n),
        wholeBlocks_(wholeBlocks),
        px_(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), glm::vec4(0.0f)) {}

  int size() const { return n_; }
  float pixel() const { return 2.0f / static_cast<float>(n_); }
  // The point of pixel (x, y), rows top to bottom.
  glm::vec2 at(int x, int y) const {
    return {(static_cast<float>(x) + 0.5f) * pixel() - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * pixel()};
  }
  float coverage(float d) const { return std::clamp(0.5f - d / pixel(), 0.0f, 1.0f); }

  // Composites `color` where `shape(p)` < 0.
  template <class Shape>
  void paint(Shape shape, const glm::vec4& color, Bounds b = Bounds{}, float stretch = 1) {
    paintWith(
        shape, [&](glm::vec2) { return color; }, b, stretch);
  }
  // The same with a colour that depends on the point.
  template <class Shape, class Shader>
  void paintWith(Shape shape, Shader shader, Bounds b = Bounds{}, float stretch = 1) {
    blocks(shape, b, stretch, [&](int x, int y, glm::vec2 p, float c) {
      glm::vec4 s = shader(p);
      s.a *= c;
      over(px_[index(x, y)], s);
    });
  }
  // Removes what lies inside `shape` (holes).
  template <class Shape>
  void erase(Shape shape, Bounds b = Bounds{}, float stretch = 1) {
    blocks(shape, b, stretch, [&](int x, int y, glm::vec2, float c) { px_[index(x, y)].a *= 1.0f - c; });
  }

  glm::vec4& operator()(int x, int y) { return px_[index(x, y)]; }

  eng::Image image() const {
    eng::Image img;
    img.width = img.height = n_;
    img.rgba.resize(px_.size() * 4);
    for (std::size_t i = 0; i < px_.size(); ++i)
      for (int k = 0; k < 4; ++k)
        img.rgba[i * 4 + static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>(std::lround(std::clamp(px_[i][k], 0.0f, 1.0f) * 255.0f));
    return img;
  }

 private:
  // Pixel ranges [xa, xb) x [ya, yb) covering `b` with a pixel to spare for antialiasing.
  void span(const Bounds& b, int& xa, int& xb, int& ya, int& yb) const {
    auto col = [this](float u) { return static_cast<int>(std::floor((u + 1.0f) / pixel())); };
    xa = std::clamp(col(b.x0) - 1, 0, n_);
    xb = std::clamp(col(b.x1) + 2, 0, n_);
    ya = std::clamp(col(-b.y1) - 1, 0, n_);
    yb = std::clamp(col(-b.y0) + 2, 0, n_);
  }
  static constexpr int kBlock = 8;

  // Calls `visit(x, y, point, coverage)` for each pixel of `b` that `shape` covers at all.
  template <class Shape, class Visit>
  void blocks(Shape& shape, const Bounds& b, float stretch, Visit visit) const {
    int xa, xb, ya, yb;
    span(b, xa, xb, ya, yb);
    const float px = pixel();
    // Well above the rounding of a shape's value, well below a pixel.
    const float slack = 1e-3f * px;
    for (int by = ya; by < yb; by += kBlock)
      for (int bx = xa; bx < xb; bx += kBlock) {
        const int ex = std::min(bx + kBlock, xb), ey = std::min(by + kBlock, yb);
        // 0 outside, 1 inside, -1 the edge runs through the block.
        int whole = -1;
        if (wholeBlocks_) {
          const float cx = 0.5f * static_cast<float>(bx + ex - 1), cy = 0.5f * static_cast<float>(by + ey - 1);
          const glm::vec2 centre{(cx + 0.5f) * px - 1.0f, 1.0f - (cy + 0.5f) * px};
          const float reach =
              stretch * px * std::hypot(0.5f * static_cast<float>(ex - bx - 1), 0.5f * static_cast<float>(ey - by - 1));
          const float d = shape(centre);
          if (d - reach >= 0.5f * px + slack)
            whole = 0;
          else if (d + reach <= -0.5f * px - slack)
            whole = 1;
        }
        if (whole == 0) continue;
        for (int y = by; y < ey; ++y)
          for (int x = bx; x < ex; ++x) {
            const glm::vec2 p = at(x, y);
            const float c = whole == 1 ? 1.0f : coverage(shape(p));
            if (c > 0) visit(x, y, p, c);
          }
      }
  }
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(n_) + static_cast<std::size_t>(x);
  }
  static void over(glm::vec4& dst, const glm::vec4& src) {
    const float a = src.a + dst.a * (1.0f - src.a);
    if (a <= 0) return;
    const glm::vec3 rgb = (glm::vec3(src) * src.a + glm::vec3(dst) * dst.a * (1.0f - src.a)) / a;
    dst = glm::vec4(rgb, a);
  }

  int n_;
  bool wholeBlocks_;
  std::vector<glm::vec4> px_;
};

}  // namespace rf::sdf
