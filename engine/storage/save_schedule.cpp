// The store's commit points within the frame.
#include "engine/storage/save_schedule.h"

#include "engine/storage/store.h"

namespace eng {

void SaveSchedule::lateUpdate(World& world, float, float) {
  const bool still = world.time().timeScale == 0 || world.time().applicationPaused;
  if (still && !stillLastFrame_)
    store().settle();
  else
    store().tick(world.time().unscaledTime);
  stillLastFrame_ = still;
}

void SaveSchedule::sceneLoaded(World&) { store().settle(); }

void SaveSchedule::applicationPaused(World&, bool paused) {
  // On a phone the app sent to the back may be killed without another frame.
  if (paused) store().settle();
}

}  // namespace eng
