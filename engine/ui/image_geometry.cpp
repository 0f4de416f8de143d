// Outline generation and clipping for image fills and rounded corners.
#include "engine/ui/image_geometry.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {
namespace {
constexpr float kTau = 6.28318530718f;

float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

void rectOutline(const Rect& r, float radius, int segments, std::vector<glm::vec2>& out) {
  out.clear();
  const float rad = std::clamp(radius, 0.0f, std::min(r.width(), r.height()) * 0.5f);
  // Points closer than this to the previous one are dropped: where an edge has no length (a
  // circle, a pill) arc ends meet, and a near-duplicate of the 12 o'clock point would read as
  // a full turn to a radial fill.
  const float eps = 1e-4f * std::max(r.width(), r.height());
  auto add = [&](glm::vec2 p) {
    if (out.empty() || glm::length(p - out.back()) > eps) out.push_back(p);
  };
  add({(r.min.x + r.max.x) * 0.5f, r.max.y});
  if (rad <= 0) {
    add(r.max);
    add({r.max.x, r.min.y});
    add(r.min);
    add({r.min.x, r.max.y});
    return;
  }
  const int n = std::max(segments, 1);
  // Corner centres and the angle each arc starts at, going clockwise (decreasing angle).
  const glm::vec2 centres[4] = {{r.max.x - rad, r.max.y - rad},
                                {r.max.x - rad, r.min.y + rad},
                                {r.min.x + rad, r.min.y + rad},
                                {r.min.x + rad, r.max.y - rad}};
  const float starts[4] = {kTau / 4, 0, -kTau / 4, -kTau / 2};
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= n; ++i) {
      const float a = starts[c] - kTau / 4 * static_cast<float>(i) / static_cast<float>(n);
      add(centres[c] + rad * glm::vec2(std::cos(a), std::sin(a)));
    }
  while (out.size() > 1 && glm::length(out.back() - out.front()) <= eps) out.pop_back();
}

void clipConvex(const std::vector<glm::vec2>& in, glm::vec2 normal, float limit, std::vector<glm::vec2>& out) {
  out.clear();
  const std::size_t n = in.size();
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec2 a = in[i], b = in[(i + 1) % n];
    const float da = glm::dot(normal, a) - limit, db = glm::dot(normal, b) - limit;
    if (da <= 0) out.push_back(a);
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
  }
}

bool radialRim(const std::vector<glm::vec2>& outline, glm::vec2 center, float amount, bool clockwise,
               std::vector<glm::vec2>& rim) {
  rim.clear();
  const std::size_t n = outline.size();
  if (n < 3 || !(amount > 0)) return false;
  if (amount >= 1) {
    rim = outline;
    if (!clockwise) std::reverse(rim.begin() + 1, rim.end());
    return true;
  }
  const float sweep = amount * kTau;
  const float side = clockwise ? 1.0f : -1.0f;
  // Angle from 12 o'clock in the sweep's direction, in [0, tau).
  auto angleOf = [&](glm::vec2 p) {
    const glm::vec2 d = p - center;
    float a = std::atan2(side * d.x, d.y);
    return a < 0 ? a + kTau : a;
  };
  auto at = [&](std::size_t i) { return outline[clockwise ? i % n : (n - i) % n]; };
  rim.push_back(at(0));
  for (std::size_t i = 1; i <= n; ++i) {
    const glm::vec2 p = at(i);
    const float a = i == n ? kTau : angleOf(p);
    if (a < sweep) {
      rim.push_back(p);
      continue;
    }
    // The sweep ends on the edge from the previous point to this one.
    const glm::vec2 q = rim.back();
    const glm::vec2 dir{side * std::sin(sweep), std::cos(sweep)};
    const glm::vec2 edge = p - q;
    const float denom = cross(dir, edge);
    if (std::fabs(denom) < 1e-12f) {
      rim.push_back(p);
    } else {
      rim.push_back(center + dir * (cross(q - center, edge) / denom));
    }
    break;
  }
  return false;
}

glm::vec2 centroid(const std::vector<glm::vec2>& points) {
  glm::vec2 sum{0.0f};
  for (const glm::vec2& p : points) sum += p;
  return points.empty() ? sum : sum / static_cast<float>(points.size());
}

}  // namespace eng::ui
