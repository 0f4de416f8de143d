// The rect transform of a UI element: anchors, pivot, position and size relative to the parent
// element, laid out in canvas units. Convention: y points UP and anchors count from the
// parent's bottom-left corner (0,0) to its top-right (1,1); window pixels, as input and the
// draw list use them, have y down from the top-left. Scale comes from the Transform's local
// scale (x, y) and rotation from its local rotation about z; its localPosition is not used.
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/ui_geometry.h"

namespace eng::ui {

class Canvas;
class Graphic;
class UiBehaviour;

class UiRect : public Component {
 public:
  // Layout inputs, all in canvas units (anchors and pivot as fractions of a rectangle).
  glm::vec2 anchorMin() const { return in_.anchorMin; }
  glm::vec2 anchorMax() const { return in_.anchorMax; }
  glm::vec2 pivot() const { return in_.pivot; }
  // Position of the pivot relative to the anchor reference point (the pivot-weighted point
  // between the two anchors).
  glm::vec2 anchoredPosition() const { return in_.anchoredPosition; }
  // Size minus the distance between the anchors; the size itself when both anchors agree.
  glm::vec2 sizeDelta() const { return in_.sizeDelta; }

  void setAnchorMin(glm::vec2 a) { in_.anchorMin = a; }
  void setAnchorMax(glm::vec2 a) { in_.anchorMax = a; }
  void setAnchors(glm::vec2 min, glm::vec2 max) {
    in_.anchorMin = min;
    in_.anchorMax = max;
  }
  void setPivot(glm::vec2 p) { in_.pivot = p; }
  void setAnchoredPosition(glm::vec2 p) { in_.anchoredPosition = p; }
  void setSizeDelta(glm::vec2 s) { in_.sizeDelta = s; }
  // Fills the parent: anchors at the corners, no offsets.
  void stretch();
  // Lays out against the whole window instead of its parent's rectangle, wherever that
  // parent lies: for backdrops and surfaces that reach under a notch or a system bar, while
  // what anchors to the canvas root keeps to the safe area. Off by default.
  bool ignoresSafeArea() const { return in_.ignoreSafeArea; }
  void setIgnoreSafeArea(bool on) { in_.ignoreSafeArea = on; }
  // Anchors and pivot at one point of the parent (e.g. {0.5, 1} = top centre), then position
  // and size relative to it.
  void place(glm::vec2 anchorAndPivot, glm::vec2 position, glm::vec2 size);

  // Rotation about z in degrees (positive turns counter-clockwise on screen), on the Transform.
  float rotationZ() const;
  void setRotationZ(float degrees);

  // Results of the latest layout (the UiSystem lays out every frame it routes input or draws;
  // refreshLayout() does it now for this element and its ancestors).
  const Rect& localRect() const { return local_; }            // canvas units, around the pivot
  const Affine2& localToCanvas() const { return toCanvas_; }  // to canvas units, y up
  const Affine2& localToWindow() const { return toWindow_; }  // to window pixels, y down
  void refreshLayout();

  // Computed now from the current values and window size.
  Rect canvasRect();         // bounds in canvas units, origin bottom-left, y up
  Rect screenRect();         // bounds in window pixels, origin top-left, y down
  glm::vec2 screenCenter();  // window pixels: the rectangle's centre
  // A point given in this element's local space (canvas units around the pivot) in pixels.
  glm::vec2 localToScreen(glm::vec2 local) const { return toWindow_.apply(local); }
  // True when the window pixel lies on the element as last laid out.
  bool containsScreenPoint(glm::vec2 windowPixel) const;

  // The canvas on this object, if any, and the one at the root of this element's tree.
  Canvas* canvas() const { return canvas_; }
  Canvas* rootCanvas() const;
  Graphic* graphic() const { return graphic_; }
  const std::vector<UiBehaviour*>& behaviours() const { return behaviours_; }
  // The element under this one in the hierarchy (objects without a UiRect are looked through).
  UiRect* parentRect() const;

  // A visual factor on the element's scale (a pressed button shrinks a little).
  float visualScale() const { return in_.visualScale; }
  void setVisualScale(float s) { in_.visualScale = s; }

  void onDestroy() override;
  void onPooled() override { built_ = in_; }
  void onReuse() override { in_ = built_; }

  // Layout steps, used by the UiSystem's pass and by refreshLayout().
  // The root's rectangle is `safe` (canvas units), the canvas being `canvasSize` units.
  void layoutAsCanvasRoot(glm::vec2 canvasSize, const Rect& safe, const Affine2& canvasToWindow);
  // `canvasBounds`: the whole window in canvas units.
  void layoutUnder(const Rect& parentLocal, const Affine2& parentToCanvas, const Affine2& canvasToWindow,
                   const Rect& canvasBounds);
  const Affine2& canvasToWindow() const { return canvasToWindow_; }
  const Rect& canvasBounds() const { return canvasBounds_; }

 private:
  friend class UiBehaviour;
  void attach(UiBehaviour* b);
  void detach(UiBehaviour* b);

  // The inputs a builder or a user sets; a pooled element goes back to those it was built with.
  struct Placement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    float visualScale = 1.0f;
    bool ignoreSafeArea = false;
  };
  Placement in_;
  Placement built_;

  Rect local_;
  Rect canvasBounds_;
  Affine2 toCanvas_;
  Affine2 toWindow_;
  Affine2 canvasToWindow_;

  Canvas* canvas_ = nullptr;
  Graphic* graphic_ = nullptr;
  std::vector<UiBehaviour*> behaviours_;
};

}  // namespace eng::ui
