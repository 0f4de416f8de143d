// Procedural shape generation. Every triangle is oriented against its vertex normals, so the
// winding is outward by construction whatever order a face's corners are listed in.
#include "engine/render/mesh_shapes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/render/yaw_sectors.h"

namespace eng {

namespace {

class Builder {
 public:
  // The lists are the thread's, kept from shape to shape: grown vertex by vertex, each list was
  // made anew some ten times a shape, and a fresh process's first level builds some ninety. The
  // mesh takes copies of the size they came to.
  Builder() : vertices(scratch().vertices), indices(scratch().indices) {
    vertices.clear();
    indices.clear();
  }
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;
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
  Mesh finish() {
    return Mesh(std::vector<MeshVertex>(vertices.begin(), vertices.end()),
                std::vector<std::uint32_t>(indices.begin(), indices.end()));
  }

  std::vector<MeshVertex>& vertices;
  std::vector<std::uint32_t>& indices;

 private:
  struct Lists {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
  };
  static Lists& scratch() {
    thread_local Lists lists;
    return lists;
  }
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
  const float topInner = d.topRim > 0.0f ? std::max(r0, r1 - d.topRim) : r0;
  const float h = d.thickness * 0.5f;
  const float a0 = glm::radians(d.startAngle);
  const float da = glm::radians(span) / static_cast<float>(n);
  const glm::vec3 up(0, 1, 0);
  const auto has = [&](unsigned face) { return (d.faces & face) != 0; };

  // Top and bottom: strips of (inner, outer) pairs; u runs along the arc, v outward.
  const auto ring = [&](float r, float side, int i) {
    const glm::vec3 dir = yawDir(a0 + da * static_cast<float>(i));
    const float v = r1 > r0 ? (r - r0) / (r1 - r0) : 1.0f;
    return b.vertex(dir * r + up * (h * side), up * side, {static_cast<float>(i) / static_cast<float>(n), v});
  };
  // Only a mesh whose sectors' bounds are kept has a use for the cut (kSectorBounds).
  const float cut = d.radialCut;
  const auto cuts = [&](float inner, float outer) { return kSectorBounds && cut > inner && cut < outer; };
  const auto band = [&](float inner, float outer, float side, int from, int to) {
    const auto first = static_cast<std::uint32_t>(b.vertices.size());
    for (int i = from; i <= to; ++i) {
      ring(inner, side, i);
      ring(outer, side, i);
    }
    for (int i = 0; i < to - from; ++i) {
      const std::uint32_t k = first + static_cast<std::uint32_t>(2 * i);
      b.quad(k, k + 1, k + 3, k + 2);
    }
  };
  const auto strip = [&](float inner, float outer, float side, int from, int to) {
    if (cuts(inner, outer)) {
      band(inner, cut, side, from, to);
      band(cut, outer, side, from, to);
    } else {
      band(inner, outer, side, from, to);
    }
  };
  if (has(kArcBottom)) strip(r0, r1, -1.0f, 0, n);
  if (has(kArcTop)) {
    if (topInner <= r0) {
      strip(r0, r1, 1.0f, 0, n);
    } else {
      // Segments the open yaws touch get the inner part of the top too (or a wider rim).
      const float openInner = d.topOpenRim > 0.0f ? std::clamp(r1 - d.topOpenRim, r0, topInner) : r0;
      const float step = span / static_cast<float>(n);
      const float from = std::fmod(std::fmod(d.topOpenStart - d.startAngle, 360.0f) + 360.0f, 360.0f);
      std::vector<bool> open(static_cast<std::size_t>(n), false);
      if (d.topOpenSpan > 0.0f)
        for (int i = 0; i < n; ++i) {
          const float s0 = step * static_cast<float>(i);
          for (float shift : {-360.0f, 0.0f})
            if (from + shift < s0 + step && from + shift + d.topOpenSpan > s0) open[static_cast<std::size_t>(i)] = true;
        }
      // The rim's inner edge lies under the ring above, so it may cut across several segments
      // in one chord (none bulging in by more than a tenth of the rim): fewer triangles. It
      // keeps a vertex wherever an open part meets it, so no edge ends halfway along another.
      const float chord = 2.0f * std::acos(std::max(0.0f, 1.0f - 0.1f * (r1 - topInner) / topInner));
      const int most = std::max(1, static_cast<int>(chord / da));
      std::vector<int> inner = {0};
      for (int i = 1; i <= n; ++i) {
        const bool edge = i == n || open[static_cast<std::size_t>(i - 1)] || open[static_cast<std::size_t>(i)];
        if (edge || i - inner.back() >= most) inner.push_back(i);
      }
      std::vector<std::uint32_t> outerIds(static_cast<std::size_t>(n + 1));
      for (int i = 0; i <= n; ++i) outerIds[static_cast<std::size_t>(i)] = ring(r1, 1.0f, i);
      std::uint32_t last = ring(topInner, 1.0f, 0);
      for (std::size_t k = 1; k < inner.size(); ++k) {
        const int a = inner[k - 1], c = inner[k];
        for (int j = a; j < c; ++j)
          b.triangle(last, outerIds[static_cast<std::size_t>(j)], outerIds[static_cast<std::size_t>(j) + 1]);
        const std::uint32_t next = ring(topInner, 1.0f, c);
        b.triangle(last, outerIds[static_cast<std::size_t>(c)], next);
        last = next;
      }
      for (int i = 0; i < n && openInner < topInner; ++i) {
        if (!open[static_cast<std::size_t>(i)]) continue;
        int end = i + 1;
        while (end < n && open[static_cast<std::size_t>(end)]) ++end;
        strip(openInner, topInner, 1.0f, i, end);
        i = end;
      }
    }
  }
  // Outer and inner walls: strips of (bottom, top) pairs with radial normals.
  for (float side : {1.0f, -1.0f}) {
    const float r = side > 0 ? r1 : r0;
    if (r <= 0.0f || !has(side > 0 ? kArcOuterWall : kArcInnerWall)) continue;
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
  if (!closed && has(kArcCuts)) {
    for (int end = 0; end < 2; ++end) {
      const float a = end == 0 ? a0 : a0 + da * static_cast<float>(n);
      const glm::vec3 dir = yawDir(a);
      const glm::vec3 normal = yawTangent(a) * (end == 0 ? -1.0f : 1.0f);
      const bool split = cuts(r0, r1);
      for (int part = 0; part < (split ? 2 : 1); ++part) {
        const float from = split && part == 1 ? cut : r0, to = split && part == 0 ? cut : r1;
        const float u0 = (from - r0) / (r1 - r0), u1 = (to - r0) / (r1 - r0);
        const std::uint32_t i0 = b.vertex(dir * from - up * h, normal, {u0, 0});
        const std::uint32_t i1 = b.vertex(dir * to - up * h, normal, {u1, 0});
        const std::uint32_t i2 = b.vertex(dir * to + up * h, normal, {u1, 1});
        const std::uint32_t i3 = b.vertex(dir * from + up * h, normal, {u0, 1});
        b.quad(i0, i1, i2, i3);
      }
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
      for (int i = 0; i < n; ++i)
        b.triangle(c, rim + static_cast<std::uint32_t>(i), rim + static_cast<std::uint32_t>(i + 1));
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
  for (int i = 0; i < n; ++i)
    b.triangle(c, rim + static_cast<std::uint32_t>(i), rim + static_cast<std::uint32_t>(i + 1));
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
