// The game-over screen: the skin shown, the three phases of the revive countdown on scaled
// time, its stop while paused, and the replay button.
#include <gtest/gtest.h>

#include "tests/game/ui/hud_fixture.h"

namespace {

using namespace hudtest;

TEST_F(HudTest, GameOverPhasesFollowScaledTimeAndStopWhilePaused) {
  launch();
  view->ShowOver();
  EXPECT_EQ(view->CurrentScreen(), Screen::GameOver);
  EXPECT_EQ(view->reviveTimeLeft, 6.0f);
  EXPECT_EQ(view->imgTimer->fillAmount(), 1.0f);
  // Each row gives a frame count from ShowOver, not from the row before. A frame of 1/64 s is
  // exact in binary floating point, so the marks can be tested to the frame: replay appears at 96
  // (1.5 s) but not at 95, and revive goes at 384 (6 s) but not at 383.
  struct Phase {
    int frames;  // of 1/64 s since ShowOver
    bool revive, replay;
  } phases[] = {{1, true, false},  {95, true, false},  {96, true, true},  {300, true, true},
                {383, true, true}, {384, false, true}, {500, false, true}};
  int done = 0;
  for (const Phase& p : phases) {
    // Only the difference is stepped, for example 94 frames to get from row 1 to row 95.
    frames(p.frames - done);
    done = p.frames;
    SCOPED_TRACE(testing::Message() << done / 64.0f << " s");
    EXPECT_EQ(shown(view->btnVideoLife), p.revive);
    EXPECT_EQ(shown(view->btnVideoLifeStatic), p.revive);
    EXPECT_EQ(shown(view->btnReplay), p.replay);
    // A hidden button must also have no pixel, so visibility and tap position have to change on
    // the same frame.
    EXPECT_EQ(view->PixelOf(Control::VideoLife).has_value(), p.revive);
    EXPECT_EQ(view->PixelOf(Control::Replay).has_value(), p.replay);
    // The fill is the share of the 6 s still left: at frame 96 it is (6 - 1.5) / 6 = 0.75.
    if (done < 384) {
      EXPECT_FLOAT_EQ(view->imgTimer->fillAmount(), (6.0f - done / 64.0f) / 6.0f);
    }
  }
  EXPECT_FALSE(view->reviveCountdownRunning);
}

TEST_F(HudTest, TheCountdownHoldsAtTimeScaleZero) {
  launch();
  view->ShowOver();
  frames(64);
  world().time().timeScale = 0;
  const float left = view->reviveTimeLeft;
  // At 1/64 s each, 600 frames are over 9 s, enough to pass both marks if the countdown ignored
  // the time scale.
  frames(600);
  EXPECT_EQ(view->reviveTimeLeft, left);
  EXPECT_FALSE(shown(view->btnReplay)) << "the 1.5 s mark is not reached while paused";
  world().time().timeScale = 1;
  // With the 64 frames before the pause this makes 96, exactly the 1.5 s mark, so the paused
  // frames must count for nothing.
  frames(32);
  EXPECT_TRUE(shown(view->btnReplay));
}

TEST_F(HudTest, GameOverShowsTheCurrentSkinOrTheTryOnSkin) {
  rf::SkinManager::Instance().SelectSkin(4);
  launch();
  // Collects every active ball rather than the first, so a ball left on from an earlier showing
  // fails the comparison.
  auto shownBalls = [&] {
    std::vector<int> ids;
    for (int i = 0; i < GameView::kSkinCount; ++i)
      if (view->over->transform().find("Move/Ball" + std::to_string(i))->gameObject().activeSelf()) ids.push_back(i);
    return ids;
  };
  view->ShowOver();
  EXPECT_EQ(shownBalls(), std::vector<int>{4});
  view->HideOver();
  EXPECT_FALSE(shown(view->over));
  rf::SkinManager& sm = rf::SkinManager::Instance();
  // Skin 4 is still selected here, so the try-on skin has to win over it.
  sm.tryOnSkin = &sm.skins[11];
  view->ShowOver();
  EXPECT_EQ(shownBalls(), std::vector<int>{11});
  EXPECT_TRUE(shown(view->btnVideoLife)) << "a second game over starts the countdown again";
  EXPECT_FALSE(shown(view->btnReplay));
}

TEST_F(HudTest, ReplayReloadsTheLevelAndClearsTheRunAndTheTryOnSkin) {
  rf::SkinManager& sm = rf::SkinManager::Instance();
  withAds = true;
  launch();
  rf::CreateEventRecordObject(world());
  rf::Global::score = 9;
  sm.tryOnSkin = &sm.skins[3];
  rf::PlayerData::Instance().SetCurrentLevel(6);
  view->ShowOver();
  // Past the 1.5 s mark, where the replay button can be tapped, and short of the 6 s end.
  seconds(2.0f);
  const int loads = world().scenesLoaded();
  ASSERT_TRUE(tap(Control::Replay));
  EXPECT_EQ(world().scenesLoaded(), loads + 1);
  EXPECT_EQ(rf::Global::score, 0);
  EXPECT_TRUE(rf::Global::canShowSign);
  EXPECT_EQ(sm.tryOnSkin, nullptr);
  // The events carry the level plus one: level 6 is logged as 7.
  EXPECT_TRUE(eng::log::capturedContains("replay     7"));
  EXPECT_TRUE(eng::log::capturedContains("levelfail     7"));
  EXPECT_EQ(rf::AdsControl::Instance->replayInterstitialRecord, 0) << "one counted event since launch";
}

}  // namespace
