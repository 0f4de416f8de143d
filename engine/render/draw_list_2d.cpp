// 2D draw list building.
#include "engine/render/draw_list_2d.h"

namespace eng {

// Builds indexed triangles, each command covering one consecutive run of indices. Both add methods
// fetch their command here before appending indices, because a new command's firstIndex is the
// current index count. Reusing just the last command keeps painter's order.
DrawCommand2D& DrawList2D::commandFor(TextureId texture, bool alphaTexture) {
  if (commands.empty() || commands.back().texture != texture || commands.back().alphaTexture != alphaTexture) {
    commands.push_back({texture, static_cast<std::uint32_t>(indices.size()), 0, alphaTexture});
  }
  return commands.back();
}

void DrawList2D::addQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const glm::vec4& color, TextureId texture,
                         bool alphaTexture) {
  DrawCommand2D& cmd = commandFor(texture, alphaTexture);
  // Indices count from the start of the whole list: a second quad has base 4 and adds 4, 5, 6, 4,
  // 6, 7.
  auto base = static_cast<std::uint32_t>(vertices.size());
  for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color});
  const std::uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
  for (std::uint32_t q : quad) indices.push_back(base + q);
  cmd.indexCount += 6;
}

void DrawList2D::addFan(const glm::vec2& center, const glm::vec2* rim, std::size_t rimCount, const glm::vec4& color) {
  if (rimCount < 2) return;
  DrawCommand2D& cmd = commandFor(0, false);
  auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back({center, {0, 0}, color});
  for (std::size_t i = 0; i < rimCount; ++i) vertices.push_back({rim[i], {0, 0}, color});
  // A rim of n points gives n - 1 triangles, so a full circle needs its first point repeated at
  // the end.
  for (std::uint32_t i = 0; i + 1 < rimCount; ++i) {
    indices.push_back(base);
    indices.push_back(base + 1 + i);
    indices.push_back(base + 2 + i);
    cmd.indexCount += 3;
  }
}

}  // namespace eng
