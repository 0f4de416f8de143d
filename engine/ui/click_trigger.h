// Pointer callbacks on any element (a star of the rate prompt): a list of triggers, each a
// pointer event type and a callback, that can be replaced as a whole.
#pragma once
#include <functional>
#include <vector>

#include "engine/ui/ui_behaviour.h"

namespace eng::ui {

enum class TriggerType { PointerDown, PointerUp, PointerClick };

struct Trigger {
  TriggerType type = TriggerType::PointerClick;
  std::function<void()> callback;
};

class ClickTrigger : public UiBehaviour {
 public:
  const std::vector<Trigger>& triggers() const { return triggers_; }
  void setTriggers(std::vector<Trigger> triggers) { triggers_ = std::move(triggers); }
  void addTrigger(TriggerType type, std::function<void()> callback) {
    triggers_.push_back({type, std::move(callback)});
  }
  void clearTriggers() { triggers_.clear(); }

  void onPointerDown(const PointerEventData&) override { fire(TriggerType::PointerDown); }
  void onPointerUp(const PointerEventData&) override { fire(TriggerType::PointerUp); }
  void onPointerClick(const PointerEventData&) override { fire(TriggerType::PointerClick); }
  Role role() const override { return Role::Handler; }

 private:
  void fire(TriggerType type);
  std::vector<Trigger> triggers_;
};

}  // namespace eng::ui
