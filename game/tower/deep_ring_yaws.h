// The joined mesh of a ring deep in the tower, sorted by yaw so that only the stretch facing the
// play camera is drawn: the far side's walls face away, and the ring above hides its tops there.
#pragma once
#include "engine/render/mesh.h"

namespace rf {

// `joined` is in the ring's own frame, on the tower's axis; `outerRadius` is the rings'.
eng::Mesh SortDeepRingByYaw(const eng::Mesh& joined, float outerRadius);

}  // namespace rf
