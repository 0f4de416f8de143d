// The 2D draw list the UI fills each frame and the renderer draws on top of the scene:
// textured, coloured triangles in window pixels (origin top-left), in painter's order.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/image.h"

namespace eng {

struct Vertex2D {
  glm::vec2 position;  // window pixels
  glm::vec2 uv;
  glm::vec4 color;  // multiplies the texture
};

struct DrawCommand2D {
  TextureId texture = 0;  // 0 = plain colour
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  bool alphaTexture = false;  // the texture's red channel is coverage (font atlas)
};

class DrawList2D {
 public:
  void clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
  // Appends a quad (corners clockwise from top-left) and merges with the previous command
  // when the texture matches.
  void addQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const glm::vec4& color, TextureId texture = 0,
               bool alphaTexture = false);
  // Appends a convex fan around `center` (used by radial fills and rounded corners).
  void addFan(const glm::vec2& center, const glm::vec2* rim, std::size_t rimCount, const glm::vec4& color);

  std::vector<Vertex2D> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<DrawCommand2D> commands;

 private:
  DrawCommand2D& commandFor(TextureId texture, bool alphaTexture);
};

}  // namespace eng
