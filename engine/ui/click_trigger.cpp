// Firing pointer triggers.
#include "engine/ui/click_trigger.h"

namespace eng::ui {

void ClickTrigger::fire(TriggerType type) {
  // A callback may replace the list (or destroy the element); run on a snapshot.
  bool any = false;
  for (const Trigger& t : triggers_) any = any || (t.type == type && t.callback);
  if (!any) return;
  if (firing_) {  // fired from one of its own callbacks: that loop owns snapshot_
    const std::vector<Trigger> snapshot = triggers_;
    for (const Trigger& t : snapshot)
      if (t.type == type && t.callback) t.callback();
    return;
  }
  firing_ = true;
  snapshot_ = triggers_;
  for (const Trigger& t : snapshot_)
    if (t.type == type && t.callback) t.callback();
  snapshot_.clear();
  firing_ = false;
}

}  // namespace eng::ui
