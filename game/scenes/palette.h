// Fixed materials of the scenery that do not follow the colour theme.
#pragma once
#include <glm/glm.hpp>

#include "engine/render/material.h"

namespace rf::palette {

const eng::MaterialPtr& Pole();
const eng::MaterialPtr& Obstacle();  // deadly: a strong red every theme sets off
const eng::MaterialPtr& Coin();
const eng::MaterialPtr& LockCover();
const eng::MaterialPtr& Button();
const eng::MaterialPtr& Spot();  // the marked spots on breakable pieces
const eng::MaterialPtr& Cage();
// Padlocks: a dark body in a light rim; one of the two stands apart from any ring colour.
inline constexpr glm::vec4 kPadlockBody{0.07f, 0.08f, 0.14f, 1};
inline constexpr glm::vec4 kPadlockRim{0.98f, 0.97f, 0.94f, 1};
const eng::MaterialPtr& Padlock();
const eng::MaterialPtr& PadlockRim();
const eng::MaterialPtr& Shield();
const eng::MaterialPtr& Shadow();
// A shared lit material of one colour (cached per colour).
eng::MaterialPtr Solid(const glm::vec4& color);

}  // namespace rf::palette
