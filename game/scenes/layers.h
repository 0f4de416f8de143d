// The game's physics layers and tags.
#pragma once
#include <cstdint>

#include "engine/physics/physics.h"

namespace rf {

constexpr int kRingLayer = 8;   // ring and goal-ring surfaces: what shadows fall on
constexpr int kWallLayer = 9;   // walls and rotating walls: what the drag's side rays test
constexpr int kBallLayer = 10;  // balls

// Names the layers once per process.
void RegisterLayers();

inline constexpr std::uint32_t kShadowMask = eng::layerBit(kRingLayer);
inline constexpr std::uint32_t kWallMask = eng::layerBit(kWallLayer);

}  // namespace rf
