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
const eng::MaterialPtr& Padlock();
const eng::MaterialPtr& Shield();
const eng::MaterialPtr& Shadow();
// A shared lit material of one colour (cached per colour).
eng::MaterialPtr Solid(const glm::vec4& color);

}  // namespace rf::palette
