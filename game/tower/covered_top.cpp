// The part of a lower ring's top left in view.
#include "game/tower/covered_top.h"

#include <algorithm>
#include <cmath>

namespace rf {
namespace {
// Into [-180, 180).
float Signed(float a) {
  // fmod keeps the sign of its dividend, hence the correction: -200 gives -20, then 340, then 160.
  a = std::fmod(a + 180.0f, 360.0f);
  return (a < 0 ? a + 360.0f : a) - 180.0f;
}
}  // namespace

eng::ArcPrismDesc CoveredTopShape(const eng::ArcPrismDesc& standing, float pieceYaw,
                                  std::span<const YawStretch> glassAbove) {
  eng::ArcPrismDesc d = standing;
  d.topOpenStart = d.topOpenSpan = 0;
  const float from = d.startAngle, to = d.startAngle + d.span;
  float lo = 0, hi = 0;
  int stretches = 0;
  bool whole = false;
  for (const YawStretch& g : glassAbove) {
    const float width = g.span + 2 * kSeenThroughGlass;
    if (width >= 360.0f) return d;  // the whole top shows
    // Brought within half a turn of the piece's start, so the three shifts below catch glass lying
    // across the wrap. For a piece from -30 to 30 at yaw 0, glass from 20 over 40 starts at 5 and
    // opens 5 to 30.
    const float start = Signed(g.start - kSeenThroughGlass - pieceYaw - from) + from;
    for (float shift : {-360.0f, 0.0f, 360.0f}) {
      const float a = std::max(start + shift, from), b = std::min(start + shift + width, to);
      if (b <= a) continue;
      whole = whole || g.seenWhole;
      if (stretches++ == 0)
        lo = a, hi = b;
      else
        lo = std::min(lo, a), hi = std::max(hi, b);  // two views through: keep all between
    }
  }
  d.topRim = kSeenRim;
  if (stretches == 0) return d;
  const float step = d.span / static_cast<float>(eng::arcPrismSegments(d));
  // The 1e-3 keeps rounding from adding a segment when an edge already sits on a boundary.
  lo = from + step * std::floor((lo - from) / step + 1e-3f);
  hi = from + step * std::ceil((hi - from) / step - 1e-3f);
  // Glass seen only at its rim never returns here, even over the full span.
  if (whole && lo <= from + 1e-3f && hi >= to - 1e-3f) {
    d.topRim = 0;
    return d;
  }
  d.topOpenStart = lo;
  d.topOpenSpan = hi - lo;
  d.topOpenRim = whole ? 0.0f : kSeenThroughGlassRim;
  return d;
}

}  // namespace rf
