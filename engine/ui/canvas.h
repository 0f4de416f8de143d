// The root of a UI tree: maps the 1080x1920 reference layout onto the window. Several canvases
// stack by sortOrder (higher on top): the HUD, popups, a full-screen ad card.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_geometry.h"

namespace eng::ui {

class UiSystem;

enum class CanvasScaleMode {
  // Default. Scale = min(window.x / ref.x, window.y / ref.y): the whole reference rectangle
  // always fits, and the canvas grows past it along the longer side (a portrait layout in a
  // landscape window keeps its proportions; corner anchors move out to the window's corners).
  Expand,
  // Scale = 2^mix(log2(window.x / ref.x), log2(window.y / ref.y), matchWidthOrHeight): 0 keeps
  // the width, 1 the height, 0.5 their geometric mean.
  MatchWidthOrHeight,
  // One canvas unit is `constantScale` window pixels.
  ConstantPixelSize,
};

class Canvas : public UiBehaviour {
 public:
  int sortOrder() const { return sortOrder_; }
  void setSortOrder(int order) { sortOrder_ = order; }

  glm::vec2 referenceResolution() const { return reference_; }
  void setReferenceResolution(glm::vec2 r) { reference_ = r; }
  CanvasScaleMode scaleMode() const { return mode_; }
  void setScaleMode(CanvasScaleMode m) { mode_ = m; }
  float matchWidthOrHeight() const { return match_; }
  void setMatchWidthOrHeight(float m) { match_ = m; }
  float constantScale() const { return constantScale_; }
  void setConstantScale(float s) { constantScale_ = s; }

  // Window pixels per canvas unit for a window of this many pixels.
  float scaleFactor(glm::vec2 windowPixels) const;
  // The canvas in canvas units (covers the whole window).
  glm::vec2 canvasSize(glm::vec2 windowPixels) const;
  // Canvas units (origin bottom-left, y up) to window pixels (origin top-left, y down).
  Affine2 canvasToWindow(glm::vec2 windowPixels) const;

  void onCreate() override;
  void onDestroy() override;
  Role role() const override { return Role::Canvas; }

 private:
  friend class UiSystem;
  int sortOrder_ = 0;
  glm::vec2 reference_{1080.0f, 1920.0f};
  CanvasScaleMode mode_ = CanvasScaleMode::Expand;
  float match_ = 0.5f;
  float constantScale_ = 1.0f;
  UiSystem* system_ = nullptr;
  std::uint64_t sequence_ = 0;  // creation order, breaks sortOrder ties
};

}  // namespace eng::ui
