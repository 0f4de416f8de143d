// Waits and delayed calls: scaled and unscaled time, repeats, owners, time scale 0.
#include <gtest/gtest.h>

#include "engine/core/core.h"

using namespace eng;

TEST(Scheduler, RunsAfterScaledSecondsAndStandsStillAtTimeScaleZero) {
  World w;
  int ran = 0;
  w.scheduler().after(0.5f, [&] { ++ran; });
  // 29 frames make about 0.483 s, just short of the half second; the single frame after the pause
  // is the thirtieth and completes it.
  for (int i = 0; i < 29; ++i) w.frame(1 / 60.f);
  EXPECT_EQ(ran, 0);
  w.time().timeScale = 0;
  for (int i = 0; i < 120; ++i) w.frame(1 / 60.f);
  EXPECT_EQ(ran, 0);
  w.time().timeScale = 1;
  w.frame(1 / 60.f);
  EXPECT_EQ(ran, 1);
  for (int i = 0; i < 60; ++i) w.frame(1 / 60.f);
  EXPECT_EQ(ran, 1);
}

TEST(Scheduler, UnscaledTasksRunWhilePaused) {
  World w;
  int ran = 0;
  w.scheduler().schedule({.delay = 0.25f, .unscaled = true}, [&] { ++ran; });
  w.time().timeScale = 0;
  // Fifteen frames of 1/60 s make the 0.25 s delay.
  for (int i = 0; i < 15; ++i) w.frame(1 / 60.f);
  EXPECT_EQ(ran, 1);
}

TEST(Scheduler, RepeatsEveryIntervalUntilCancelled) {
  World w;
  int ran = 0;
  TaskId id = w.scheduler().schedule({.delay = 0, .repeat = 0.1f}, [&] { ++ran; });
  for (int i = 0; i < 60; ++i) w.frame(1 / 60.f);
  // With no delay, calls fall due at 0, 0.1 and so on to 0.9 s; the one at 1.0 s may land on
  // either side of the last frame through rounding.
  EXPECT_GE(ran, 10);
  EXPECT_LE(ran, 11);
  w.scheduler().cancel(id);
  const int before = ran;
  for (int i = 0; i < 60; ++i) w.frame(1 / 60.f);
  EXPECT_EQ(ran, before);
}

TEST(Scheduler, TasksDieWithTheirOwner) {
  World w;
  auto& owner = w.createObject("win sequence");
  int ran = 0;
  w.scheduler().after(
      0.1f, [&] { ++ran; }, &owner);
  w.destroy(&owner);
  // Half a second of frames passes the 0.1 s delay, so only the owner's end can keep the count at
  // zero.
  for (int i = 0; i < 30; ++i) w.frame(1 / 60.f);
  EXPECT_EQ(ran, 0);
}

TEST(Scheduler, ACallbackMayScheduleMore) {
  World w;
  int chain = 0;
  std::function<void()> step = [&] {
    // The first call comes without delay and two waits of 0.07 s follow, well inside the half
    // second run below.
    if (++chain < 3) w.scheduler().after(0.07f, step);
  };
  w.scheduler().after(0, step);
  for (int i = 0; i < 30; ++i) w.frame(1 / 60.f);
  EXPECT_EQ(chain, 3);
}
