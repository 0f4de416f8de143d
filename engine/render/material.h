// Materials: colour, optional texture, opaque or transparent, lit or unlit. Shared by
// pointer, so a colour theme can hand one material to every ring piece and swap it at once.
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/render/image.h"

namespace eng {

struct Material {
  std::string name{};
  glm::vec4 color{1.0f};     // multiplies the texture; alpha is used when transparent
  TextureId texture = 0;     // 0 = plain colour
  bool transparent = false;  // blended, drawn after the opaque pass, back to front
  bool unlit = false;        // colour x texture only (decals, shadows, glows)
  bool doubleSided = false;  // draw back faces too
  float specular = 0.35f;    // highlight strength, 0 = matte
  float shininess = 32.0f;   // Blinn-Phong exponent
  // The highlight worked out per vertex too: for wide scenery seen small or at a slant, where a
  // software rasteriser's per-pixel work outweighs a sharper spot.
  bool highlightPerVertex = false;
  // Pulls the surface toward the camera in depth so a decal laid on another surface does not
  // flicker with it (units of the depth buffer's polygon offset; 0 = none, 1..4 typical).
  float depthBias = 0.0f;
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr makeMaterial(const Material& m = {}) { return std::make_shared<Material>(m); }

}  // namespace eng
