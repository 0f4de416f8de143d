// Shapes for Image elements in local space (canvas units, y up): rounded-rectangle outlines,
// clipping for linear fills and the rim of a radial fill.
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/ui_geometry.h"

namespace eng::ui {

// The outline of `r` with corners rounded by `radius` (clamped to half the shorter side),
// clockwise on screen, starting at the middle of the top edge. `segments` per corner arc.
void rectOutline(const Rect& r, float radius, int segments, std::vector<glm::vec2>& out);

// The part of a convex polygon where dot(normal, p) <= limit.
void clipConvex(const std::vector<glm::vec2>& in, glm::vec2 normal, float limit, std::vector<glm::vec2>& out);

// The rim of a radial fill over a polygon that starts at 12 o'clock and is star-shaped around
// `center`: from the first point, sweeping `amount` (0..1) of a full turn, clockwise on screen
// or counter-clockwise. Returns true when the sweep is whole (the rim is closed).
bool radialRim(const std::vector<glm::vec2>& outline, glm::vec2 center, float amount, bool clockwise,
               std::vector<glm::vec2>& rim);

// The average of the points (inside a convex polygon).
glm::vec2 centroid(const std::vector<glm::vec2>& points);

}  // namespace eng::ui
