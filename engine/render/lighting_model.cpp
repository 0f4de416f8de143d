// CPU mirror of the lit shader's colour; see kMeshVertex in gles3/shaders.h.
#include "engine/render/lighting_model.h"

#include <algorithm>
#include <cmath>

namespace eng::lighting {

// Computes a lit surface colour as albedo times diffuseFactor() plus rim(), clamped by shade(),
// and separately rates how well two colours contrast. Directions must be unit vectors.
glm::vec3 diffuseFactor(const Light& light, glm::vec3 n) {
  // Maps the cosine from -1..1 to 0..1: a surface edge-on to the light gets 0.5, hence 0.78 * 0.25
  // = 0.195 of its colour.
  const float wrap = glm::dot(n, light.toLight) * 0.5f + 0.5f;
  return light.ambient * (0.85f + 0.15f * n.y) + light.color * (0.78f * wrap * wrap);
}

glm::vec3 rim(const Light& light, glm::vec3 n, glm::vec3 toCamera) {
  const float facing = 1.0f - std::max(glm::dot(n, toCamera), 0.0f);
  return light.ambient * (facing * facing * facing * 0.16f);
}

glm::vec3 shade(const Light& light, glm::vec3 albedo, glm::vec3 n, glm::vec3 toCamera) {
  return glm::clamp(albedo * diffuseFactor(light, n) + rim(light, n, toCamera), 0.0f, 1.0f);
}

float relativeLuminance(glm::vec3 c) {
  auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float contrastRatio(glm::vec3 a, glm::vec3 b) {
  const float la = relativeLuminance(a), lb = relativeLuminance(b);
  // White on black gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace eng::lighting
