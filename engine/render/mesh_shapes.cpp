// Procedural shape generation. Every triangle is oriented against its vertex normals, so the
// winding is outward by construction whatever order a face's corners are listed in.
#include "engine/render/mesh_shapes.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace eng {

namespace {

class Builder {
 public:
  std::uint32_t vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    vertices.push_back({p, glm::normalize(n), uv});
    return static_cast<std::uint32_t>(vertices.size() - 1);
  }
  // Emits the triangle wound so that its face normal agrees with its vertex normals;
  // degenerate triangles (a collapsed inner radius, a pole) are dropped.
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3& pa = vertices[a].position;
    const glm::vec3 face = glm::cross(vertices[b].position - pa, vertices[c].position - pa);
    if (glm::dot(face, face) < 1e-14f) return;
    const glm::vec3 n = vertices[a].normal + vertices[b].normal + vertices[c].normal;
    if (glm::dot(face, n) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }
  Mesh finish() { return Mesh(std::move(vertices), std::move(indices)); }

  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};

// Yaw direction: 0 = +z, 90 = +x.
glm::vec3 yawDir(float radians) { return {std::sin(radians), 0.0f, std::cos(radians)}; }
// Direction of increasing yaw at `radians`.
glm::vec3 yawTangent(float radians) { return {std::cos(radians), 0.0f, -std::sin(radians)}; }

}  // namespace

int arcPrismSegments(const ArcPrismDesc& d) {
  const float span = std::clamp(d.span, 0.0f, 360.0f);
  return std::max(1, static_cast<int>(std::ceil(span * std::max(d.segmentsPerDegree, 0.0f) - 1e-4f)));
}

Mesh buildArcPrism(const ArcPrismDesc& d) {
  Builder b;
  const float span = std::clamp(d.span, 0.0f, 360.0f);
  const bool closed = span >= 360.0f - 1e-3f;
  const int n = arcPrismSegments(d);
  const float r0 = std::max(0.0f, std::min(d.innerRadius, d.outerRadius));
  const float r1 = std::max(d.innerRadius, d.outerRadius);
  const float h = d.thickness * 0.5f;
  const float a0 = glm::radians(d.startAngle);
  const float da = glm::radians(span) / static_cast<float>(n);
  const glm::vec3 up(0, 1, 0);

  // Top and bottom: strips of (inner, outer) pairs.
  for (float side : {1.0f, -1.0f}) {
    const auto first = static_cast<std::uint32_t>(b.vertices.size());
    for (int i = 0; i <= n; ++i) {
      const glm::vec3 dir = yawDir(a0 + da * static_cast<float>(i));
      const float u = static_cast<float>(i) / static_cast<float>(n);
      b.vertex(dir * r0 + up * (h * side), up * side, {u, 0.0f});
      b.vertex(dir * r1 + up * (h * side), up * side, {u, 1.0f});
    }
    for (int i = 0; i < n; ++i) {
      const std::uint32_t k = first + static_cast<std::uint32_t>(2 * i);
      b.quad(k, k + 1, k + 3, k + 2);
    }
  }
  // Outer and inner walls: strips of (bottom, top) pairs with radial normals.
  for (float side : {1.0f, -1.0f}) {
    const float r = side > 0 ? r1 : r0;
    if (r <= 0.0f) continue;
    const auto first = static_cast<std::uint32_t>(b.vertices.size());
    for (int i = 0; i <= n; ++i) {
      const glm::vec3 dir = yawDir(a0 + da * static_cast<float>(i));
      const float u = static_cast<float>(i) / static_cast<float>(n);
      b.vertex(dir * r - up * h, dir * side, {u, 0.0f});
      b.vertex(dir * r + up * h, dir * side, {u, 1.0f});
    }
    for (int i = 0; i < n; ++i) {
      const std::uint32_t k = first + static_cast<std::uint32_t>(2 * i);
      b.quad(k, k + 1, k + 3, k + 2);
    }
  }
  // Caps on the two cut faces, facing away from the sector.
  if (!closed) {
    for (int end = 0; end < 2; ++end) {
      const float a = end == 0 ? a0 : a0 + da * static_cast<float>(n);
      const glm::vec3 dir = yawDir(a);
      const glm::vec3 normal = yawTangent(a) * (end == 0 ? -1.0f : 1.0f);
      const std::uint32_t i0 = b.vertex(dir * r0 - up * h, normal, {0, 0});
      const std::uint32_t i1 = b.vertex(dir * r1 - up * h, normal, {1, 0});
      const std::uint32_t i2 = b.vertex(dir * r1 + up * h, normal, {1, 1});
      const std::uint32_t i3 = b.vertex(dir * r0 + up * h, normal, {0, 1});
      b.quad(i0, i1, i2, i3);
    }
  }
  return b.finish();
}

Mesh buildCylinder(const CylinderDesc& d) {
  Builder b;
  const int n = std::max(3, d.segments);
  const float h = d.height * 0.5f;
  const glm::vec3 up(0, 1, 0);
  const float step = glm::two_pi<float>() / static_cast<float>(n);
  const auto side = static_cast<std::uint32_t>(b.vertices.size());
  for (int i = 0; i <= n; ++i) {
    const glm::vec3 dir = yawDir(step * static_cast<float>(i));
    const float u = static_cast<float>(i) / static_cast<float>(n);
    b.vertex(dir * d.radius - up * h, dir, {u, 0});
    b.vertex(dir * d.radius + up * h, dir, {u, 1});
  }
  for (int i = 0; i < n; ++i) {
    const std::uint32_t k = side + static_cast<std::uint32_t>(2 * i);
    b.quad(k, k + 1, k + 3, k + 2);
  }
  if (d.caps) {
    for (float s : {1.0f, -1.0f}) {
      const std::uint32_t c = b.vertex(up * (h * s), up * s, {0.5f, 0.5f});
      const auto rim = static_cast<std::uint32_t>(b.vertices.size());
      for (int i = 0; i <= n; ++i) {
        const glm::vec3 dir = yawDir(step * static_cast<float>(i));
        b.vertex(dir * d.radius + up * (h * s), up * s, {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f});
      }
      for (int i = 0; i < n; ++i) b.triangle(c, rim + static_cast<std::uint32_t>(i), rim + static_cast<std::uint32_t>(i + 1));
    }
  }
  return b.finish();
}

Mesh buildSphere(const SphereDesc& d) {
  Builder b;
  const int seg = std::max(3, d.segments);
  const int rings = std::max(2, d.rings);
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    const float polar = v * glm::pi<float>();  // 0 at the top pole
    for (int s = 0; s <= seg; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(seg);
      const glm::vec3 dir = yawDir(u * glm::two_pi<float>()) * std::sin(polar) + glm::vec3(0, std::cos(polar), 0);
      b.vertex(dir * d.radius, dir, {u, v});
    }
  }
  const auto row = static_cast<std::uint32_t>(seg + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < seg; ++s) {
      const std::uint32_t k = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
      b.quad(k, k + 1, k + row + 1, k + row);
    }
  return b.finish();
}

Mesh buildCone(const ConeDesc& d) {
  Builder b;
  const int n = std::max(3, d.segments);
  const float step = glm::two_pi<float>() / static_cast<float>(n);
  const glm::vec3 up(0, 1, 0);
  const glm::vec3 tip = up * d.height;
  // The side normal leans up by the slope; each segment gets its own tip vertex so the
  // shading stays smooth around the point.
  auto sideNormal = [&](float a) { return yawDir(a) * d.height + up * d.radius; };
  for (int i = 0; i < n; ++i) {
    const float a = step * static_cast<float>(i);
    const float u = static_cast<float>(i) / static_cast<float>(n);
    const std::uint32_t p = b.vertex(yawDir(a) * d.radius, sideNormal(a), {u, 0});
    const std::uint32_t q = b.vertex(yawDir(a + step) * d.radius, sideNormal(a + step), {u + 1.0f / n, 0});
    const std::uint32_t t = b.vertex(tip, sideNormal(a + step * 0.5f), {u + 0.5f / n, 1});
    b.triangle(p, q, t);
  }
  const std::uint32_t c = b.vertex({0, 0, 0}, -up, {0.5f, 0.5f});
  const auto rim = static_cast<std::uint32_t>(b.vertices.size());
  for (int i = 0; i <= n; ++i) {
    const glm::vec3 dir = yawDir(step * static_cast<float>(i));
    b.vertex(dir * d.radius, -up, {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f});
  }
  for (int i = 0; i < n; ++i) b.triangle(c, rim + static_cast<std::uint32_t>(i), rim + static_cast<std::uint32_t>(i + 1));
  return b.finish();
}

Mesh buildBox(const BoxDesc& d) {
  Builder b;
  const glm::vec3 h = d.size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float s : {1.0f, -1.0f}) {
      glm::vec3 n(0.0f);
      n[axis] = s;
      const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      std::uint32_t idx[4];
      const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (int k = 0; k < 4; ++k) {
        glm::vec3 p(0.0f);
        p[axis] = h[axis] * s;
        p[ua] = h[ua] * corners[k].x;
        p[va] = h[va] * corners[k].y;
        idx[k] = b.vertex(p, n, (corners[k] + 1.0f) * 0.5f);
      }
      b.quad(idx[0], idx[1], idx[2], idx[3]);
    }
  }
  return b.finish();
}

Mesh buildQuad(const QuadDesc& d) {
  Builder b;
  const glm::vec2 h = d.size * 0.5f;
  const glm::vec3 up(0, 1, 0);
  const std::uint32_t a = b.vertex({-h.x, 0, -h.y}, up, {0, 0});
  const std::uint32_t c = b.vertex({h.x, 0, -h.y}, up, {1, 0});
  const std::uint32_t e = b.vertex({h.x, 0, h.y}, up, {1, 1});
  const std::uint32_t f = b.vertex({-h.x, 0, h.y}, up, {0, 1});
  b.quad(a, c, e, f);
  return b.finish();
}

}  // namespace eng
