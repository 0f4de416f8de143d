// The padlock drawn on the goal ring's cage and on locked rings: a dark body in a light rim
// with a light shackle, so it reads against any ring colour under it.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/core.h"

namespace rf {

// A padlock of body size `size` (x wide, y tall, z deep), facing -z, under `parent`.
eng::GameObject& BuildPadlock(eng::World& w, eng::Transform& parent, glm::vec3 size);

}  // namespace rf
