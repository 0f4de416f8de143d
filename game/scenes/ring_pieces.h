// Building blocks of ring templates: arc pieces with their collider, anchors.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/core.h"
#include "engine/render/material.h"
#include "game/tower/ring_piece.h"

namespace rf {

struct RingGeometry {
  float innerRadius = 0.42f;
  float outerRadius = 1.78f;
  float thickness = 0.12f;
  float pieceSpan = 30;
  float anchorRadius = 0.5f;
  float anchorStep = 30;
  float anchorClearance = 8;
  float poleRadius = 0.44f;
  float spotRadius = 1.286f;
  float lockAnchorRadius = 0.9f;  // the lock cover's anchor sits over the breakable part
};

// An arc piece centred on yaw `center` (the piece's node turns to it, so its own +z points out
// through the middle of the piece), drawn whole. `piece`, if given, is told its renderer, shape
// and whole mesh.
eng::GameObject& MakeArcPiece(eng::World& w, eng::Transform* parent, std::string_view tag, float center, float span,
                              const RingGeometry& g, const eng::MaterialPtr& material, RingPiece* piece = nullptr);
// A node on the ring at `radius`, turned to yaw `angle` so its forward points away from the axis.
eng::Transform& MakeAnchor(eng::World& w, eng::Transform* parent, const std::string& name, float angle, float radius,
                           float height = 0);

}  // namespace rf
