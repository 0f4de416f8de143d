// What of a ring's top the ring lying 0.06 above it leaves in view of the play camera (up at
// 4.6 over the top ring, 7.4 in front of the axis): an outer rim seen through the gap, and,
// under the see-through pieces above, the whole top, widened by how far sideways a view down
// through them reaches.
#pragma once
#include <span>

#include "engine/render/mesh_shapes.h"

namespace rf {

// Yaws (degrees) from `start` over `span`, in the tower's frame.
struct YawStretch {
  float start = 0;
  float span = 0;
  // Whether the glass shows from top to bottom (the top ring's does), or only where it is
  // itself in view: its rim and outer wall, seen through the gap above it.
  bool seenWhole = true;
};

// The 0.06 gap shows at most 0.08 of the lower top from the play camera, shaken (it moves up to
// 0.16) or not; the rest is margin for the rim's chorded inner edge.
inline constexpr float kSeenRim = 0.1f;
// A view down through glass leaves it 0.06 over the lower top, having shifted up to 0.1 sideways
// by then: 13 degrees by the pole.
inline constexpr float kSeenThroughGlass = 15.0f;

// Through the rim of glass that shows only there, the view reaches 0.31 further in on the top
// below; a little more kept.
inline constexpr float kSeenThroughGlassRim = 0.45f;

// `standing` is the piece's standing shape, centred on `pieceYaw`; `glassAbove` the ring
// above's see-through stretches. Open yaws are widened to whole segments, so alike pieces share
// one mesh; under glass seen only at its rim they keep a wider rim, else the whole top.
eng::ArcPrismDesc CoveredTopShape(const eng::ArcPrismDesc& standing, float pieceYaw,
                                  std::span<const YawStretch> glassAbove);

}  // namespace rf
