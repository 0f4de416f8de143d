// Layer names.
#include "game/scenes/layers.h"

namespace rf {

// Names the three physics layers; the static flag turns later calls into no-ops.
void RegisterLayers() {
  static bool done = false;
  if (done) return;
  done = true;
  eng::setLayerName(kRingLayer, "Ring");
  eng::setLayerName(kWallLayer, "Wall");
  eng::setLayerName(kBallLayer, "Ball");
}

}  // namespace rf
