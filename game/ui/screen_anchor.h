// Keeps a scene object at the world point that lies behind a UI element's centre, a given
// distance in front of the main camera: where flying coins head for to meet the coin counter.
#pragma once
#include "engine/core/core.h"
#include "engine/ui/ui_rect.h"

namespace rf {

class ScreenAnchor : public eng::Component {
 public:
  eng::Ref<eng::ui::UiRect> target;  // the element to sit behind
  float distance = 4.0f;             // world units in front of the camera

  void start() override { Place(); }
  void update(float) override { Place(); }
  // A kept HUD's anchor: its target is an element of the same tree, under a new handle.
  void onPooled() override { builtTarget_ = target.get(); }
  void onReuse() override { target = builtTarget_; }
  // Moves the object now; nothing without a camera or a target.
  void Place();

 private:
  eng::ui::UiRect* builtTarget_ = nullptr;
};

}  // namespace rf
