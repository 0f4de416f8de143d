// Appending UI geometry to the draw list: quads and fans given in an element's local space.
#pragma once
#include <cstdint>

#include "engine/render/draw_list_2d.h"
#include "engine/ui/ui_geometry.h"

namespace eng::ui {

// An axis-aligned local rectangle with its texture coordinates (uvTopLeft at max.y).
inline void addLocalQuad(DrawList2D& list, const Affine2& toWindow, glm::vec2 min, glm::vec2 max, glm::vec2 uvTopLeft,
                         glm::vec2 uvBottomRight, const glm::vec4& color, TextureId texture, bool alphaTexture) {
  const glm::vec2 corners[4] = {toWindow.apply({min.x, max.y}), toWindow.apply(max), toWindow.apply({max.x, min.y}),
                                toWindow.apply(min)};
  const glm::vec2 uvs[4] = {uvTopLeft, {uvBottomRight.x, uvTopLeft.y}, uvBottomRight, {uvTopLeft.x, uvBottomRight.y}};
  list.addQuad(corners, uvs, color, texture, alphaTexture);
}

// Texture coordinates for local points: u = a.x + p.x * b.x, v = a.y + p.y * b.y.
struct UvMap {
  glm::vec2 a{0.0f};
  glm::vec2 b{0.0f};
  glm::vec2 operator()(glm::vec2 p) const { return a + p * b; }
  // Maps `r` onto the texture rectangle (u0, v0)-(u1, v1), v0 at the top edge.
  static UvMap forRect(const Rect& r, glm::vec4 uv) {
    const glm::vec2 size = glm::max(r.size(), glm::vec2(1e-6f));
    UvMap m;
    m.b = {(uv.z - uv.x) / size.x, -(uv.w - uv.y) / size.y};
    m.a = {uv.x - r.min.x * m.b.x, uv.y - r.max.y * m.b.y};
    return m;
  }
};

// A fan around `center` through rim[0..n); `closed` adds the triangle back to rim[0].
inline void addLocalFan(DrawList2D& list, const Affine2& toWindow, glm::vec2 center, const glm::vec2* rim,
                        std::size_t n, bool closed, const glm::vec4& color, TextureId texture, const UvMap& uv) {
  if (n < 2) return;
  if (list.commands.empty() || list.commands.back().texture != texture || list.commands.back().alphaTexture)
    list.commands.push_back({texture, static_cast<std::uint32_t>(list.indices.size()), 0, false});
  DrawCommand2D& cmd = list.commands.back();
  const auto base = static_cast<std::uint32_t>(list.vertices.size());
  list.vertices.push_back({toWindow.apply(center), uv(center), color});
  for (std::size_t i = 0; i < n; ++i) list.vertices.push_back({toWindow.apply(rim[i]), uv(rim[i]), color});
  const auto count = static_cast<std::uint32_t>(n);
  const std::uint32_t tris = closed ? count : count - 1;
  for (std::uint32_t i = 0; i < tris; ++i) {
    list.indices.push_back(base);
    list.indices.push_back(base + 1 + i);
    list.indices.push_back(base + 1 + (i + 1) % count);
  }
  cmd.indexCount += tris * 3;
}

}  // namespace eng::ui
