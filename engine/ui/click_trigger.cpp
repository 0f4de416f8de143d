// Firing pointer triggers.
#include "engine/ui/click_trigger.h"

namespace eng::ui {

void ClickTrigger::fire(TriggerType type) {
  // A callback may replace the list (or destroy the element); run on a snapshot.
  bool any = false;
  for (const Trigger& t : triggers_) any = any || (t.type == type && t.callback);
  if (!any) return;
  const std::vector<Trigger> snapshot = triggers_;
  for (const Trigger& t : snapshot)
    if (t.type == type && t.callback) t.callback();
}

}  // namespace eng::ui
