// Whether the rings above hide part of a ring deep in the tower: a line of sight from a point of
// it up to the camera crosses the plane of each ring above, and where it crosses inside that
// ring's opaque top, that ring (or what covers its top in turn) stands in the way.
#pragma once
#include <array>
#include <glm/glm.hpp>
#include <span>

#include "engine/render/yaw_sectors.h"

namespace rf {

// The solid pieces' tops of one ring, in its own frame.
struct SolidTop {
  static constexpr int kMaxWedges = 16;
  // A stretch of yaws as the normals of its two edges (toward higher yaws), no wider than 120
  // degrees: a point q lies in it while dot(from, q) >= 0 >= dot(to, q).
  struct Wedge {
    glm::vec2 from{0.0f}, to{0.0f};  // (x, z)
  };
  float height = 0;                   // of the tops
  float radiusIn = 0, radiusOut = 0;  // what every chord of the pieces' edges covers
  bool whole = false;                 // solid all round: no wedges needed
  int wedges = 0;
  std::array<Wedge, kMaxWedges> wedge{};
};

// One solid piece's top: yaws from `start` over `span` degrees.
struct SolidSpan {
  float start = 0, span = 0;
};
// The tops of solid pieces lying side by side at `height`, their edges' chords at least
// `radiusIn` and at most `radiusOut` from the axis. Runs of touching pieces are cut into
// wedges overlapping by half, so anything up to 60 degrees wide inside a run lies within one.
SolidTop MakeSolidTop(std::span<const SolidSpan> pieces, float height, float radiusIn, float radiusOut);

// `top` placed in another frame: turned by the yaw whose sine and cosine are given (x toward
// z's turn: a point (x, z) goes to (x c + z s, z c - x s)) and raised by `rise`.
SolidTop Placed(const SolidTop& top, float sinYaw, float cosYaw, float rise);

// Whether every line from a point within `hull` (at the heights it spans) to `eye` crosses the
// plane of `top` at least `margin` inside it, all in one frame.
bool HiddenBy(const eng::SectorHull& hull, const glm::vec3& eye, const SolidTop& top, float margin);

}  // namespace rf
