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
  void setTriggers(std::vector<Trigger> triggers) {
    triggers_ = std::move(triggers);
    keepSnapshotRoom();
  }
  void addTrigger(TriggerType type, std::function<void()> callback) {
    triggers_.push_back({type, std::move(callback)});
    keepSnapshotRoom();
  }
  void clearTriggers() { triggers_.clear(); }

  void onPointerDown(const PointerEventData&) override { fire(TriggerType::PointerDown); }
  void onPointerUp(const PointerEventData&) override { fire(TriggerType::PointerUp); }
  void onPointerClick(const PointerEventData&) override { fire(TriggerType::PointerClick); }
  Role role() const override { return Role::Handler; }
  void onPooled() override { built_ = triggers_; }
  void onReuse() override {
    UiBehaviour::onReuse();
    triggers_ = built_;
  }

 private:
  void fire(TriggerType type);
  void keepSnapshotRoom() {
    if (!firing_) snapshot_.reserve(triggers_.size());  // never under the loop running on it
  }
  std::vector<Trigger> triggers_;
  // The list a firing runs on, kept from one press to the next so a press does not allocate.
  std::vector<Trigger> snapshot_;
  bool firing_ = false;
  std::vector<Trigger> built_;  // as a pooled element was built
};

}  // namespace eng::ui
