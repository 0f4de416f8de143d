// Generated pictures: a paint splat with splash arms and droplets, a soft round shadow, a
// soft particle dot and a vertical gradient. Deterministic: the same seed gives the same
// pixels. Splat, shadow and dot are white with the shape in alpha, so a material tints them.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/render/image.h"

namespace eng {

// `size` x `size` pixels.
Image makeSplatImage(std::uint32_t seed, int size = 128);
// Alpha 1 at the centre falling smoothly to 0 at the edge circle.
Image makeSoftShadowImage(int size = 64);
// A round dot with a soft rim, for particles.
Image makeSoftDotImage(int size = 32);
// `top` on the first row, `bottom` on the last.
Image makeGradientImage(int width, int height, const glm::vec4& top, const glm::vec4& bottom);

// Registered once per process (per seed for splats) and shared.
TextureId splatTexture(std::uint32_t seed);
TextureId softShadowTexture();
TextureId softDotTexture();

}  // namespace eng
