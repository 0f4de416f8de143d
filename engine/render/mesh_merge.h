// Several meshes joined into one, each placed by its own transform: a software rasteriser pays
// a fixed cost per drawn object, so scenery that moves as one is cheaper drawn as one.
#pragma once
#include <glm/glm.hpp>
#include <span>

#include "engine/render/mesh.h"

namespace eng {

struct MeshPart {
  const Mesh* mesh = nullptr;
  glm::mat4 transform{1.0f};  // into the joined mesh's space
};

Mesh mergeMeshes(std::span<const MeshPart> parts);

}  // namespace eng
