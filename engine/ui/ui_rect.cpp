// Rect transform layout: anchors, pivot and size to local rectangles and pixel maps.
#include "engine/ui/ui_rect.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_behaviour.h"

namespace eng::ui {

// Turns anchors, pivot and size into a rectangle around the pivot, with affine maps from there to
// canvas units and window pixels. The setters change inputs only; the results follow at the next
// layout. An element needs its parent's results first, so refreshLayout climbs to the root and
// computes on the way back down. The attach and detach methods keep the object's canvas, graphic
// and behaviour list, which layout, drawing and event delivery read.
void UiRect::stretch() {
  in_.anchorMin = {0, 0};
  in_.anchorMax = {1, 1};
  in_.anchoredPosition = {0, 0};
  in_.sizeDelta = {0, 0};
}

void UiRect::place(glm::vec2 anchorAndPivot, glm::vec2 position, glm::vec2 size) {
  in_.anchorMin = in_.anchorMax = in_.pivot = anchorAndPivot;
  in_.anchoredPosition = position;
  in_.sizeDelta = size;
}

float UiRect::rotationZ() const { return transform().localEulerAngles().z; }

// Rewrites z alone, so a tilt or flip about x or y is kept.
void UiRect::setRotationZ(float degrees) {
  glm::vec3 e = transform().localEulerAngles();
  e.z = degrees;
  transform().setLocalEulerAngles(e);
}

void UiRect::layoutAsCanvasRoot(glm::vec2 canvasSize, const Rect& safe, const Affine2& canvasToWindow) {
  // The pivot stays at the canvas's centre; the rectangle around it is the safe part.
  local_ = {safe.min - canvasSize * 0.5f, safe.max - canvasSize * 0.5f};
  // Undoes the half-canvas shift above, so local_ lands on `safe` again. With a canvas 2000 high
  // and a safe part from 100 to 1900, local y runs from -900 to 900 and this map adds 1000.
  toCanvas_ = Affine2{{1, 0}, {0, 1}, canvasSize * 0.5f};
  canvasToWindow_ = canvasToWindow;
  canvasBounds_ = {{0, 0}, canvasSize};
  toWindow_ = canvasToWindow * toCanvas_;
}

namespace {
// `r` (canvas units) in the space `toCanvas` maps from; the bounds, should that space turn.
Rect canvasToLocal(const Affine2& toCanvas, const Rect& r, const Rect& fallback) {
  glm::vec2 c[4];
  const glm::vec2 corners[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
  // A parent scaled to zero has no inverse, so the caller's own parent rectangle is used instead.
  for (int i = 0; i < 4; ++i)
    if (!toCanvas.inverseApply(corners[i], c[i])) return fallback;
  Rect out{c[0], c[0]};
  for (const glm::vec2& p : c) {
    out.min = glm::min(out.min, p);
    out.max = glm::max(out.max, p);
  }
  return out;
}
}  // namespace

void UiRect::layoutUnder(const Rect& parentLocal, const Affine2& parentToCanvas, const Affine2& canvasToWindow,
                         const Rect& canvasBounds) {
  // The window's bounds are brought into the parent's local space, so the anchor arithmetic below
  // is the same in both cases.
  const Rect parent = in_.ignoreSafeArea ? canvasToLocal(parentToCanvas, canvasBounds, parentLocal) : parentLocal;
  const glm::vec2 parentSize = parent.size();
  const glm::vec2 lo = parent.min + in_.anchorMin * parentSize;
  const glm::vec2 hi = parent.min + in_.anchorMax * parentSize;
  // For a parent from x -200 to 200, anchors 0 and 1 and a sizeDelta of -20 give a width of 380.
  // With pivot 0.5 the pivot sits at 0 and local_ runs from -190 to 190.
  const glm::vec2 size = hi - lo + in_.sizeDelta;
  const glm::vec2 pivotAt = glm::mix(lo, hi, in_.pivot) + in_.anchoredPosition;
  local_ = {-in_.pivot * size, (glm::vec2(1.0f) - in_.pivot) * size};

  // Scale and z rotation from the Transform; the axes' projection also gives a flip about x or y.
  const Transform& t = transform();
  const glm::quat& q = t.localRotation();
  const glm::vec3 ax = q * glm::vec3(1, 0, 0);
  const glm::vec3 ay = q * glm::vec3(0, 1, 0);
  const glm::vec3& s = t.localScale();
  // visualScale acts about the pivot, and children inherit it through toCanvas_.
  const Affine2 self{glm::vec2(ax) * (s.x * in_.visualScale), glm::vec2(ay) * (s.y * in_.visualScale), pivotAt};

  toCanvas_ = parentToCanvas * self;
  canvasToWindow_ = canvasToWindow;
  canvasBounds_ = canvasBounds;
  toWindow_ = canvasToWindow * toCanvas_;
}

UiRect* UiRect::parentRect() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* r = t->gameObject().getComponent<UiRect>()) return r;
  return nullptr;
}

// The nearest canvas wins, this object's own included, so a nested canvas counts as the root of
// what lies under it.
Canvas* UiRect::rootCanvas() const {
  for (const UiRect* r = this; r; r = r->parentRect())
    if (r->canvas_) return r->canvas_;
  return nullptr;
}

void UiRect::refreshLayout() {
  const glm::vec2 window = glm::max(world().input().windowSize(), glm::vec2(1.0f));
  if (canvas_) {
    const Insets insets = world().input().safeInsets();
    layoutAsCanvasRoot(canvas_->canvasSize(window, insets), canvas_->safeRect(window, insets),
                       canvas_->canvasToWindow(window, insets));
    return;
  }
  if (UiRect* parent = parentRect()) {
    // The parent must be current before its rectangle and maps are read; the recursion ends at a
    // canvas or at the topmost rect.
    parent->refreshLayout();
    layoutUnder(parent->local_, parent->toCanvas_, parent->canvasToWindow_, parent->canvasBounds_);
    return;
  }
  // A tree without a canvas lays out against the window, one unit per pixel.
  const Rect whole{{0, 0}, window};
  // Flips y: in a window 1920 high, unit y 0 becomes pixel 1920 and y 1920 becomes pixel 0.
  layoutUnder(whole, Affine2{}, Affine2{{1, 0}, {0, -1}, {0, window.y}}, whole);
}

Rect UiRect::canvasRect() {
  refreshLayout();
  return transformBounds(toCanvas_, local_);
}

Rect UiRect::screenRect() {
  refreshLayout();
  return transformBounds(toWindow_, local_);
}

glm::vec2 UiRect::screenCenter() {
  refreshLayout();
  return toWindow_.apply(local_.center());
}

// Tests against the stored layout without refreshing it. An element scaled to zero cannot be hit.
bool UiRect::containsScreenPoint(glm::vec2 windowPixel) const {
  glm::vec2 local;
  return toWindow_.inverseApply(windowPixel, local) && local_.contains(local);
}

void UiRect::attach(UiBehaviour* b) {
  switch (b->role()) {
    case UiBehaviour::Role::Canvas:
      canvas_ = static_cast<Canvas*>(b);
      break;
    case UiBehaviour::Role::Graphic:
      // Returning here also keeps the second graphic out of behaviours_, so it gets no pointer
      // events.
      if (graphic_) {
        log::warn("ui: \"" + gameObject().name() + "\" already has a graphic; the second one is not drawn");
        return;
      }
      graphic_ = static_cast<Graphic*>(b);
      for (UiBehaviour* other : behaviours_) other->graphicAttached();
      break;
    default:
      break;
  }
  behaviours_.push_back(b);
}

void UiRect::detach(UiBehaviour* b) {
  behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), b), behaviours_.end());
  if (canvas_ == b) canvas_ = nullptr;
  if (graphic_ == b) graphic_ = nullptr;
}

// The pointers are not owned; they are dropped here, not deleted.
void UiRect::onDestroy() {
  behaviours_.clear();
  canvas_ = nullptr;
  graphic_ = nullptr;
}

}  // namespace eng::ui
