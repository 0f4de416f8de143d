// The simulated cutout's canvas: one window pixel a unit, a strip along each inset edge.
#include "engine/platform/simulated_cutout.h"

#include "engine/ui/ui.h"

namespace eng {
namespace {

constexpr int kCutoutSortOrder = 40000;  // over the ad card: the device's glass is over all
constexpr glm::vec4 kBarTint{0.0f, 0.0f, 0.0f, 0.35f};

ui::Image& strip(World& world, GameObject& root, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                 glm::vec2 pivot, glm::vec2 size) {
  GameObject& o = world.createObject(name, &root.transform());
  auto* r = o.addComponent<ui::UiRect>();
  r->setAnchors(anchorMin, anchorMax);
  r->setPivot(pivot);
  r->setSizeDelta(size);
  auto* img = o.addComponent<ui::Image>();
  img->setColor(kBarTint);
  img->setRaycastTarget(false);
  return *img;
}

}  // namespace

GameObject* showSimulatedCutout(World& world, const Insets& insets) {
  if (insets == Insets{} || !world.system<ui::UiSystem>()) return nullptr;
  GameObject& root = world.createObject("SimulatedCutout");
  world.dontDestroyOnLoad(root);
  auto* canvas = root.addComponent<ui::Canvas>();
  canvas->setSortOrder(kCutoutSortOrder);
  canvas->setFitsSafeArea(false);
  canvas->setScaleMode(ui::CanvasScaleMode::ConstantPixelSize);
  canvas->setConstantScale(1);
  if (insets.top > 0) {
    strip(world, root, "Top", {0, 1}, {1, 1}, {0.5f, 1}, {0, insets.top});
    // The notch: a black tab hanging from the top edge, its lower corners round.
    ui::Image& notch = strip(world, root, "Notch", {0.3f, 1}, {0.7f, 1}, {0.5f, 0.5f}, {0, insets.top * 2});
    notch.setColor({0, 0, 0, 1});
    notch.setCornerRadius(insets.top * 0.6f);
  }
  if (insets.bottom > 0) strip(world, root, "Bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, insets.bottom});
  if (insets.left > 0) strip(world, root, "Left", {0, 0}, {0, 1}, {0, 0.5f}, {insets.left, 0});
  if (insets.right > 0) strip(world, root, "Right", {1, 0}, {1, 1}, {1, 0.5f}, {insets.right, 0});
  return &root;
}

}  // namespace eng
