// An arc piece of a ring as its template built it, with the meshes it is drawn with: whole
// (flying loose), standing (in the tower) and, under another ring, with most of its top left
// out where that ring hides it.
#pragma once
#include "engine/render/mesh.h"
#include "engine/render/mesh_shapes.h"

namespace eng {
class MeshRenderer;
}

namespace rf {

struct RingPiece {
  eng::MeshRenderer* renderer = nullptr;
  eng::ArcPrismDesc shape;  // whole, in the piece's own frame (centred on yaw 0)
  bool glass = false;
  bool solidNeighbours = false;  // both cut faces press against solid pieces of the ring
  eng::MeshPtr whole;
  eng::MeshPtr standing;
  eng::MeshPtr underTop;   // under the top ring (or another standing whole)
  eng::MeshPtr underDeep;  // under a ring that is itself covered
};

// How much of a ring stands in view, least first: deeper in the tower a ring only ever shows more.
enum class RingFaces { UnderDeep, UnderTop, Standing };

// The standing shape: no inner wall (the pole covers it), no bottom (the camera is above every
// ring) and, between two solid neighbours, no cut faces.
eng::ArcPrismDesc StandingShape(const RingPiece& piece);

}  // namespace rf
