// Reading back what the UI appended to the draw list: triangle areas and vertex bounds.
#pragma once
#include <cmath>

#include "engine/render/draw_list_2d.h"
#include "engine/ui/ui_geometry.h"

namespace uitest {

// Total area in square pixels of the triangles of one command (all commands when index < 0).
inline float drawnArea(const eng::DrawList2D& list, int command = -1) {
  float area = 0;
  for (std::size_t c = 0; c < list.commands.size(); ++c) {
    if (command >= 0 && static_cast<std::size_t>(command) != c) continue;
    const eng::DrawCommand2D& cmd = list.commands[c];
    for (std::uint32_t i = cmd.firstIndex; i + 2 < cmd.firstIndex + cmd.indexCount + 1; i += 3) {
      const glm::vec2 a = list.vertices[list.indices[i]].position;
      const glm::vec2 b = list.vertices[list.indices[i + 1]].position;
      const glm::vec2 d = list.vertices[list.indices[i + 2]].position;
      area += std::fabs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) * 0.5f;
    }
  }
  return area;
}

inline eng::ui::Rect vertexBounds(const eng::DrawList2D& list) {
  eng::ui::Rect r{glm::vec2(1e30f), glm::vec2(-1e30f)};
  for (const eng::Vertex2D& v : list.vertices) {
    r.min = glm::min(r.min, v.position);
    r.max = glm::max(r.max, v.position);
  }
  return r;
}

}  // namespace uitest
