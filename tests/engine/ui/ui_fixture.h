// A headless world with the UI system, a 1080x1920 canvas and helpers to build elements and
// send pointer events through the real input queue.
#pragma once
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace uitest {

using namespace eng;
using namespace eng::ui;

struct UiWorld {
  World world;
  UiSystem& ui = world.addSystem(std::make_unique<UiSystem>(world));
  GameObject& canvasObject = world.createObject("Canvas");
  Canvas* canvas = canvasObject.addComponent<Canvas>();

  explicit UiWorld(glm::vec2 window = {1080, 1920}) { world.input().setWindowSize(window); }

  // An element at a fixed anchor point: anchor and pivot alike, position and size in canvas units.
  GameObject& element(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size) {
    GameObject& o = world.createObject(name, parent ? parent : &canvasObject.transform());
    UiRect* r = o.addComponent<UiRect>();
    r->place(anchor, position, size);
    return o;
  }
  // A raycast-target image centred at `position` from the canvas centre.
  GameObject& image(const std::string& name, glm::vec2 position, glm::vec2 size, Transform* parent = nullptr) {
    GameObject& o = element(name, parent, {0.5f, 0.5f}, position, size);
    o.addComponent<ui::Image>();
    return o;
  }
  // A button with an image and a click counter.
  GameObject& button(const std::string& name, glm::vec2 position, glm::vec2 size, int* clicks,
                     Transform* parent = nullptr) {
    GameObject& o = image(name, position, size, parent);
    auto* b = o.addComponent<Button>();
    if (clicks) b->onClick.add([clicks] { ++*clicks; });
    return o;
  }

  void push(PointerEvent::Type type, glm::vec2 p) { world.input().push({type, p}); }
  void frame() { world.frame(1.0f / 60.0f); }
  // Press and release at pixels, each in its own frame, as a finger would.
  void tap(glm::vec2 p) { drag(p, p); }
  void drag(glm::vec2 from, glm::vec2 to) {
    push(PointerEvent::Type::Press, from);
    frame();
    push(PointerEvent::Type::Move, to);
    frame();
    push(PointerEvent::Type::Release, to);
    frame();
  }
  glm::vec2 centerOf(GameObject& o) { return ui.pixelCenterOf(o); }
};

}  // namespace uitest
