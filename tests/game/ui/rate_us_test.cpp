// The rate prompt: created on top of the HUD, the star row, the store page half a second
// after a star or at once from the panel, closing without a store page, none in reward levels.
#include "game/ui/rate_us.h"

#include <gtest/gtest.h>

#include "tests/game/ui/hud_fixture.h"

namespace {

using namespace hudtest;

class RateUsTest : public HudTest {
 protected:
  // Set by show() and owned by the popup, so it must not be used once RatePopup() is null.
  rf::RateUs* rate = nullptr;
  void SetUp() override {
    withAds = true;
    launch();
    // storeVisits() looks for this same package name in the store address.
    rf::AdsControl::appPkg = "com.ringfall.game";
  }
  // A frame runs after the request, before the popup is looked up.
  void show() {
    view->ShowRate();
    frame();
    eng::GameObject* popup = view->RatePopup();
    ASSERT_TRUE(popup);
    rate = popup->getComponent<rf::RateUs>();
  }
  // Counts over all host calls since launch, so the tests compare totals and not differences.
  int storeVisits() {
    int n = 0;
    for (const std::string& c : app->services.host().calls())
      if (c.find("market://details?id=com.ringfall.game") != std::string::npos) ++n;
    return n;
  }
  std::vector<bool> stars() {
    std::vector<bool> on;
    for (auto* t : rate->rateStarToggle) on.push_back(t->isOn());
    return on;
  }
};

TEST_F(RateUsTest, ThePromptIsTheHudsLastChildAndDrawsOnTop) {
  view->ShowOver();
  show();
  EXPECT_EQ(view->transform().children().back(), &rate->transform());
  EXPECT_EQ(view->CurrentScreen(), Screen::RatePrompt);
  EXPECT_EQ(rate->rateStarToggle.size(), 5u);
  EXPECT_FALSE(view->PixelOf(Control::Replay)) << "the prompt covers the game-over screen";
}

TEST_F(RateUsTest, TheThirdStarLightsOneToThreeAndOpensTheStoreHalfASecondLater) {
  show();
  // The index starts at 0, so 2 is the third star.
  ASSERT_TRUE(tap(Control::RateStar, 2));
  EXPECT_EQ(stars(), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(storeVisits(), 0);
  app->run(0.3f);
  EXPECT_EQ(storeVisits(), 0);
  ASSERT_TRUE(tap(Control::RateStar, 0)) << "still open: a change of mind";
  EXPECT_EQ(stars(), (std::vector<bool>{true, false, false, false, false}));
  // About 0.6 s after the first star but only 0.3 s after the second. The store page open by now
  // shows that the delay counts from the first tap and that a change of mind does not restart it.
  app->run(0.3f);
  EXPECT_EQ(storeVisits(), 1);
  EXPECT_EQ(view->RatePopup(), nullptr);
  app->run(1.0f);
  EXPECT_EQ(storeVisits(), 1) << "one store page for one prompt";
}

TEST_F(RateUsTest, TheStarsAnswerWhileTheGameIsPaused) {
  show();
  // With the scale at 0 scaled time stands still, so the half-second delay has to run on unscaled
  // time.
  world().time().timeScale = 0;
  ASSERT_TRUE(tap(Control::RateStar, 4));
  app->run(0.6f);
  EXPECT_EQ(storeVisits(), 1);
}

TEST_F(RateUsTest, ATapOnThePanelOpensTheStoreAtOnce) {
  show();
  const glm::vec2 panel = ui().pixelCenterOf(rate->btnPopup->gameObject());
  tapAt(panel + glm::vec2(0, 120));  // below the star row, on the bare panel
  EXPECT_EQ(storeVisits(), 1);
  EXPECT_EQ(view->RatePopup(), nullptr);
}

TEST_F(RateUsTest, CloseOpensNothing) {
  show();
  ASSERT_TRUE(tap(Control::RateClose));
  EXPECT_EQ(view->RatePopup(), nullptr);
  app->run(1.0f);
  EXPECT_EQ(storeVisits(), 0);
}

// Uses the plain HUD fixture because rewardScene has to be set before launch(), which RateUsTest
// already calls in its SetUp.
TEST_F(HudTest, ARewardLevelShowsNoRatePrompt) {
  rewardScene = true;
  launch();
  view->ShowRate();
  frame();
  EXPECT_EQ(view->RatePopup(), nullptr);
}

}  // namespace
