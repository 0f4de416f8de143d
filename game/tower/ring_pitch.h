// How far apart the rings stand: a break lifts the tower by one pitch.
#pragma once

namespace rf {

inline constexpr float kRingPitch = 0.18f;  // world units, ring to ring
// The goal ring stands two pitches under the bottom ring.
inline constexpr float kGoalRingHeight = -2 * kRingPitch;

}  // namespace rf
