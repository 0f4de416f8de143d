// The root of a UI tree: maps the 1080x1920 reference layout onto the window. Several canvases
// stack by sortOrder (higher on top): the HUD, popups, a full-screen ad card. The root's
// rectangle is the window's safe area (input().safeInsets()): what anchors to the root's
// edges stays clear of a notch or a system bar; a backdrop that must reach the window's edges
// says so on its UiRect (setIgnoreSafeArea).
#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/input.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_geometry.h"

namespace eng::ui {

class UiSystem;

// The scale modes measure the window, or rather its safe area when the canvas fits it: the
// reference layout then fits between the insets, and the canvas reaches past them to the
// window's edges.
enum class CanvasScaleMode {
  // Default. Scale = min(safe.x / ref.x, safe.y / ref.y): the whole reference rectangle
  // always fits, and the canvas grows past it along the longer side (a portrait layout in a
  // landscape window keeps its proportions; corner anchors move out to the window's corners).
  Expand,
  // Scale = 2^mix(log2(safe.x / ref.x), log2(safe.y / ref.y), matchWidthOrHeight): 0 keeps
  // the width, 1 the height, 0.5 their geometric mean.
  MatchWidthOrHeight,
  // One canvas unit is `constantScale` window pixels.
  ConstantPixelSize,
};

class Canvas : public UiBehaviour {
 public:
  int sortOrder() const { return in_.sortOrder; }
  void setSortOrder(int order) { in_.sortOrder = order; }

  glm::vec2 referenceResolution() const { return in_.reference; }
  void setReferenceResolution(glm::vec2 r) { in_.reference = r; }
  CanvasScaleMode scaleMode() const { return in_.mode; }
  void setScaleMode(CanvasScaleMode m) { in_.mode = m; }
  float matchWidthOrHeight() const { return in_.match; }
  void setMatchWidthOrHeight(float m) { in_.match = m; }
  float constantScale() const { return in_.constantScale; }
  void setConstantScale(float s) { in_.constantScale = s; }

  // Window pixels per canvas unit for a window of this many pixels with these safe-area insets.
  float scaleFactor(glm::vec2 windowPixels, const Insets& insets = {}) const;
  // The canvas in canvas units (covers the whole window).
  glm::vec2 canvasSize(glm::vec2 windowPixels, const Insets& insets = {}) const;
  // Canvas units (origin bottom-left, y up) to window pixels (origin top-left, y down).
  Affine2 canvasToWindow(glm::vec2 windowPixels, const Insets& insets = {}) const;
  // The safe part of the window in canvas units (origin bottom-left, y up); the whole canvas
  // when the canvas does not fit the safe area.
  Rect safeRect(glm::vec2 windowPixels, const Insets& insets) const;
  // On by default; off, the root covers the whole window (a debug overlay).
  bool fitsSafeArea() const { return in_.fitsSafeArea; }
  void setFitsSafeArea(bool on) { in_.fitsSafeArea = on; }

  void onCreate() override;
  void onDestroy() override;
  Role role() const override { return Role::Canvas; }
  void onPooled() override { built_ = in_; }
  void onReuse() override {
    UiBehaviour::onReuse();
    in_ = built_;
  }

 private:
  friend class UiSystem;
  struct Settings {
    int sortOrder = 0;
    glm::vec2 reference{1080.0f, 1920.0f};
    CanvasScaleMode mode = CanvasScaleMode::Expand;
    float match = 0.5f;
    float constantScale = 1.0f;
    bool fitsSafeArea = true;
  };
  Settings in_;
  Settings built_;  // as a pooled canvas was built
  UiSystem* system_ = nullptr;
  std::uint64_t sequence_ = 0;  // creation order, breaks sortOrder ties
};

}  // namespace eng::ui
