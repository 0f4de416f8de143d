// The UI system: lays out every canvas, routes this frame's pointer events to the topmost
// element that takes them (frame step 1) and builds the 2D draw list the renderer draws last.
// Order, bottom to top: canvases by sortOrder (ties: creation order), then the hierarchy
// depth-first (a parent under its children, later siblings over earlier ones). The input
// surface lies under everything and hears only presses no other element takes.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/render/draw_list_2d.h"
#include "engine/ui/ui_geometry.h"

namespace eng::ui {

class Canvas;
class Graphic;
class UiRect;

class UiSystem : public System {
 public:
  explicit UiSystem(World& world);
  ~UiSystem() override;

  // 1. Input: each event goes to the element under the pointer (a press), or to the element
  //    that took the press (drags and the release; a click when released over it again).
  void beginFrame(World& world) override;
  // 6. Render: builds the draw list (skipped headless).
  void render(World& world) override;

  // Lays out every canvas for the current window size (input().windowSize(), 1080x1920 by
  // default, so headless runs lay out like a phone).
  void layout();
  // Layout, then the draw list from scratch; render() calls it, tests may call it headless.
  void buildDrawList();
  const DrawList2D& drawList() const { return drawList_; }

  // Helpers for tests and the autoplay bot; window pixels, origin top-left.
  Rect screenRectOf(GameObject& object);  // empty for an object without a UiRect
  glm::vec2 pixelCenterOf(GameObject& object);
  // The topmost element hit at the pixel (one with a raycast-target graphic, or a handler
  // and no graphic); nullptr when none. Lays out first.
  GameObject* hitAt(glm::vec2 windowPixel);
  // The element a press at the pixel would reach: the hit element or its nearest ancestor
  // with a handler, else the input surface; nullptr when the press is taken by a plain
  // element (blocked) or nothing is there.
  GameObject* receiverAt(glm::vec2 windowPixel);
  // The element holding the pointer since its press, if any.
  GameObject* pressTarget() const;
  // Elements in the latest layout (active ones only).
  std::size_t elementCount() const { return elements_.size(); }

  // Canvases register themselves when created.
  void registerCanvas(Canvas& canvas);
  void unregisterCanvas(Canvas& canvas);

 private:
  struct Element {
    UiRect* rect;
    Graphic* graphic;  // enabled graphic, or nullptr
    int receiver;      // nearest element at or above with a handler, -1 for none
    bool handlers;     // has an enabled button, toggle, trigger or other pointer handler
    bool surface;      // an input surface
  };
  enum class Hook { Down, Up, Click, Drag };

  int push(UiRect& rect, int inheritedReceiver);
  void visit(Transform& parentTransform, const UiRect& parentRect, int receiver);
  int hitIndex(glm::vec2 p) const;
  UiRect* receiverRect(glm::vec2 p) const;
  void deliver(UiRect& target, Hook hook, glm::vec2 position, bool inside);
  void press(glm::vec2 p);
  void move(glm::vec2 p);
  void release(glm::vec2 p);

  World& world_;
  std::vector<Canvas*> canvases_;  // creation order
  std::vector<Canvas*> sorted_;
  std::uint64_t nextSequence_ = 1;
  std::vector<Element> elements_;
  bool layoutValid_ = false;

  Ref<UiRect> pressTarget_;
  glm::vec2 pressPosition_{0.0f};

  DrawList2D drawList_;
  std::vector<glm::vec2> scratchA_, scratchB_;
};

}  // namespace eng::ui
