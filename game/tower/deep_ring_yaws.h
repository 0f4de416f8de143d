// The joined mesh of a ring deep in the tower, sorted by yaw so that only the stretch facing the
// play camera is drawn: the far side's walls face away, and the ring above hides its tops there.
#pragma once
#include <span>

#include "engine/render/mesh.h"
#include "engine/render/mesh_merge.h"
#include "engine/render/yaw_sorted_parts.h"

namespace rf {

// Where a deep ring's tops and cut faces are cut in two: their inner parts lie under the rings
// above from more views than the parts further out, which a view down through glass reaches
// past the tower's edge. (In the render bench a cut at 0.85 left 253 M instructions a frame,
// 1.05 249 M, 1.25 to 1.55 244 to 245 M.)
inline constexpr float kDeepRingCut = 1.4f;

// One part of the joined mesh, `placed` in the ring's own frame (on the tower's axis), its
// triangles classed by the band of the outer wall, then whether they lie within kDeepRingCut;
// `outerRadius` is the rings'.
eng::YawSortedPart SortDeepRingPart(const eng::Mesh& placed, float outerRadius);

// The parts joined. `seenFromAbove`: the glass over the ring lies under more glass, so a view
// down from the top of the tower may reach the ring's inner faces.
eng::Mesh JoinDeepRing(std::span<const eng::YawSortedPart* const> parts, float outerRadius, bool seenFromAbove);

// The pole inside a deep ring shows only through that ring's own glass: a view gets into the
// tower only through glass, and the cut faces beside the glass hide the pole elsewhere. Of
// `pole` (in the ring's frame) this keeps the triangles over the yaws of the `glass` pieces,
// and any that touch the axis.
eng::Mesh PoleBehindGlass(const eng::Mesh& pole, std::span<const eng::MeshPart> glass);

}  // namespace rf
