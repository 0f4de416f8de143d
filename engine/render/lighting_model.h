// The lit mesh shader's colour worked out on the CPU (ambient, half-Lambert diffuse and rim of
// kMeshVertex, without the highlight), so colour choices can be judged as they will be drawn.
// Kept beside the shader: a window test holds the two together.
#pragma once
#include <glm/glm.hpp>

namespace eng::lighting {

struct Light {
  glm::vec3 toLight{0, 1, 0};  // unit, toward the light
  glm::vec3 color{1.0f};       // colour x intensity
  glm::vec3 ambient{0.55f};    // colour x ambient intensity
};

// What multiplies a surface's colour at unit normal `n`, and what is added (the rim), seen
// along unit `toCamera`.
glm::vec3 diffuseFactor(const Light& light, glm::vec3 n);
glm::vec3 rim(const Light& light, glm::vec3 n, glm::vec3 toCamera);
// The opaque colour drawn for `albedo`, clamped to 0..1 as the colour buffer does.
glm::vec3 shade(const Light& light, glm::vec3 albedo, glm::vec3 n, glm::vec3 toCamera);

// Colour a blended (premultiplied by nothing, "over") surface of alpha `a` leaves over `under`.
inline glm::vec3 over(glm::vec3 top, float a, glm::vec3 under) { return top * a + under * (1.0f - a); }

// Relative luminance of an sRGB colour, and the contrast ratio of two (1 to 21).
float relativeLuminance(glm::vec3 srgb);
float contrastRatio(glm::vec3 a, glm::vec3 b);

}  // namespace eng::lighting
