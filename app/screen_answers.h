// How the bot answers the screens: the pixel to tap next, when a popup, the game-over screen or
// an ad card waits for an answer.
#pragma once
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/core.h"

namespace app {

std::optional<glm::vec2> NextScreenTap(eng::World& world, std::uint64_t frame);

}  // namespace app
