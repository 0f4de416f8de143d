// Standing ring pieces.
#include "game/tower/ring_piece.h"

namespace rf {

// Works on a copy, so `piece.shape` stays whole; a full circle keeps its cut flag regardless.
eng::ArcPrismDesc StandingShape(const RingPiece& piece) {
  eng::ArcPrismDesc d = piece.shape;
  d.faces &= ~(eng::kArcInnerWall | eng::kArcBottom);
  if (piece.solidNeighbours && d.span < 360.0f) d.faces &= ~eng::kArcCuts;
  return d;
}

}  // namespace rf
