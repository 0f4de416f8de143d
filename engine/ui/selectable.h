// The shared part of buttons and toggles: the interactable flag and the pressed look (a tint
// of the target graphic and a slight shrink while the pointer holds the element).
#pragma once
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_behaviour.h"

namespace eng::ui {

struct SelectableLook {
  glm::vec4 normal{1, 1, 1, 1};
  glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1};
  glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.95f;  // of the element's scale, about its pivot
};

class Selectable : public UiBehaviour {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  const SelectableLook& look() const { return look_; }
  void setLook(const SelectableLook& look);
  // The graphic that shows the state; by default the element's own.
  Graphic* targetGraphic() const;
  void setTargetGraphic(Graphic* g);
  // Held by the pointer, which is still over it.
  bool isPressed() const { return pressed_ && inside_; }

  void onPointerDown(const PointerEventData& e) override;
  void onPointerUp(const PointerEventData& e) override;
  void onPointerDrag(const PointerEventData& e) override;
  void graphicAttached() override { applyLook(); }
  void onEnable() override { applyLook(); }
  void onDisable() override;
  Role role() const override { return Role::Handler; }
  void onPooled() override;
  void onReuse() override;

 protected:
  void applyLook();

 private:
  SelectableLook look_;
  Ref<Graphic> target_;
  bool explicitTarget_ = false;
  bool interactable_ = true;
  bool pressed_ = false;
  bool inside_ = false;
  // As a pooled element was built (its target a graphic of the same tree).
  SelectableLook builtLook_;
  Graphic* builtTarget_ = nullptr;
  bool builtExplicitTarget_ = false;
  bool builtInteractable_ = true;
};

}  // namespace eng::ui
