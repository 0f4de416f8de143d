// The HUD in the game's real play scenes: the first touch of the tower, the try-on offer's
// gating and its lent skin, the rate prompt at the sixth level, and the interstitial every
// third replay, restart or won level since the last revive.
#include <gtest/gtest.h>

#include "game/ball/ball_controller.h"
#include "game/ball/touch_rotate.h"
#include "game/ui/try_on.h"
#include "tests/game/ui/hud_fixture.h"

namespace {

using namespace hudtest;
namespace ui = eng::ui;

// With fullScene set, launch() builds the game's own scenes and the HUD arrives through a hook,
// with a level controller behind it. What the level reports is checked by counting lines of the
// event record.
class LevelHudTest : public HudTest {
 protected:
  // The launch itself is left to each test, which may first have to set saved values, owned skins
  // or the HUD's visibility.
  void SetUp() override { fullScene = true; }
  // Asked for anew at each call instead of being kept, so that it can be used across scene loads.
  rf::GamePlay& gp() { return *rf::GamePlay::Instance; }
  // The ball dies; the game-over screen comes after the ball's break has shown.
  void die() {
    gp().GameOver(nullptr);
    // seconds() rounds to whole frames, and the two extra frames keep that rounding from ending
    // the wait before the screen is up.
    seconds(rf::GamePlay::kDeathMomentSeconds + 2 * kFrame);
  }
  static int lines(const char* fragment) { return countLines(fragment); }
  // A fill rate of 0 makes every ad load fail, so HasVideo() stays false until a test raises the
  // rate.
  ServiceSettings noVideos() {
    ServiceSettings s = quickSettings();
    s.mediation.fillRate = 0;
    return s;
  }
};

TEST_F(LevelHudTest, TheFirstTouchStartsTheLevelOnceAndClearsTheStartScreen) {
  rf::PrefsUtil::SetInt("STR_SCORE", 8);
  launch();
  ASSERT_EQ(view->CurrentScreen(), Screen::Start);
  EXPECT_EQ(view->txtBestScore->text(), "Best Score: 8");
  // Both positions are noted before the touch, as the slide is checked as a distance from them:
  // 300 to the right for the skin button and 1080 to the left for the best score.
  const float skinX = view->btnSkin->rect().anchoredPosition().x;
  const float bestX = view->txtBestScore->rect().anchoredPosition().x;
  touchTower();
  EXPECT_TRUE(view->levelStarted);
  EXPECT_EQ(view->CurrentScreen(), Screen::Playing);
  EXPECT_FALSE(view->text) << "the start hint is gone";
  EXPECT_EQ(lines("levelstart"), 1);
  for (eng::GameObject* o :
       {view->Info, &view->txtCoins->gameObject(), &view->txtScore->gameObject(), &view->btnOpenRestart->gameObject()})
    EXPECT_FALSE(shown(o)) << o->name() << " hidden in play";
  EXPECT_TRUE(shown(view->btnOpenExit));
  seconds(0.5f);
  EXPECT_FLOAT_EQ(view->btnSkin->rect().anchoredPosition().x, skinX + 300);
  EXPECT_FLOAT_EQ(view->txtBestScore->rect().anchoredPosition().x, bestX - 1080);
  EXPECT_FALSE(view->PixelOf(Control::Skin)) << "slid off the screen";

  touchTower();
  EXPECT_EQ(lines("levelstart"), 1) << "a second touch does not start the level again";
  EXPECT_FALSE(shown(view->m_TryOn.get()));
}

TEST_F(LevelHudTest, WithTheHudShownInPlayTheRestartButtonAppearsAtTheFirstTouch) {
  hideUIInGame = false;
  launch();
  touchTower();
  EXPECT_TRUE(shown(view->btnOpenRestart));
  EXPECT_TRUE(shown(view->Info));
  EXPECT_TRUE(shown(view->txtScore));
}

TEST_F(LevelHudTest, TheFirstRunOfTheAppOffersNoTryOn) {
  launch();
  seconds(1.0f);  // a video is ready
  // Makes sure that the missing offer comes from this being the first run and not from the lack of
  // a video.
  ASSERT_TRUE(rf::AdsControl::Instance->HasVideo());
  touchTower();
  EXPECT_FALSE(shown(view->m_TryOn.get()));
  EXPECT_FALSE(rf::Global::showTryOn);
  EXPECT_EQ(world().time().timeScale, 1.0f);
}

TEST_F(LevelHudTest, ALaterRunOffersALockedSkinOnceAndASecondTouchDoesNotReopenIt) {
  secondRun();
  launch();
  seconds(1.0f);
  touchTower();
  ASSERT_EQ(view->CurrentScreen(), Screen::TryOn);
  EXPECT_TRUE(rf::Global::showTryOn);
  EXPECT_EQ(world().time().timeScale, 0.0f);
  auto* offer = view->m_TryOn->getComponent<rf::TryOn>();
  // The id is used as an index into the skins and the pictures below, so it must not be negative.
  // It must not be 0 either, since only a locked skin is worth lending.
  ASSERT_GE(offer->offeredSkinId, 1);
  EXPECT_TRUE(rf::SkinManager::Instance().skins[offer->offeredSkinId].IsLocked());
  EXPECT_EQ(offer->img->sprite(), offer->balls[offer->offeredSkinId]);
  ASSERT_TRUE(tap(Control::TryOnClose));
  EXPECT_FALSE(shown(view->m_TryOn.get()));
  EXPECT_EQ(world().time().timeScale, 1.0f);
  touchTower();
  EXPECT_EQ(view->CurrentScreen(), Screen::Playing);
  // The next level of this run offers nothing: the offer was made.
  reload();
  // Time for a video to be ready, so that only the offer already made can keep this one away.
  seconds(1.0f);
  touchTower();
  EXPECT_NE(view->CurrentScreen(), Screen::TryOn);
}

TEST_F(LevelHudTest, WithoutAVideoTheOfferWaitsForALevelThatHasOne) {
  secondRun();
  launch(noVideos());
  seconds(1.0f);
  touchTower();
  EXPECT_FALSE(shown(view->m_TryOn.get())) << "closed itself unseen";
  // An offer that closes for want of a video leaves showTryOn false, which is what lets a later
  // level try again.
  EXPECT_FALSE(rf::Global::showTryOn);
  // The rate is changed on the running service, with no new launch, because a new launch would no
  // longer be the same run of the app.
  app->ads().settings().fillRate = 1.0;
  reload();
  seconds(2.0f);  // the failed load retries and fills
  ASSERT_TRUE(rf::AdsControl::Instance->HasVideo());
  touchTower();
  EXPECT_EQ(view->CurrentScreen(), Screen::TryOn);
}

TEST_F(LevelHudTest, WithEverySkinOwnedTheOfferIsNeverSeenButCountsAsMade) {
  secondRun();
  // Starts at 1, as skin 0 is not among those that need unlocking. It comes before launch() so
  // that the level starts with nothing left to lend.
  for (int i = 1; i < rf::SkinManager::SkinCount; ++i) rf::SkinManager::Instance().skins[i].SetLocked(false);
  launch();
  seconds(1.0f);
  touchTower();
  EXPECT_FALSE(shown(view->m_TryOn.get()));
  // Unlike the case without a video, the flag is set here: with no skin to lend, trying again in
  // the next level would be pointless.
  EXPECT_TRUE(rf::Global::showTryOn);
  EXPECT_EQ(world().time().timeScale, 1.0f);
}

TEST_F(LevelHudTest, AWatchedVideoLendsTheSkinForTheLevelAndTheGameOverScreenShowsIt) {
  secondRun();
  launch();
  seconds(1.0f);
  touchTower();
  auto* offer = view->m_TryOn->getComponent<rf::TryOn>();
  // Noted while the offer is open, to be compared with the skin worn after the video and with the
  // ball on the game-over screen.
  const int lent = offer->offeredSkinId;
  ASSERT_TRUE(tap(Control::TryOnWatch));
  EXPECT_EQ(app->ads().showing(), eng::sdk::sim::SimulatedMediation::Showing::RewardedVideo);
  EXPECT_EQ(view->CurrentScreen(), Screen::TryOn) << "open and paused while the video plays";
  app->run(3.0f);
  EXPECT_FALSE(shown(view->m_TryOn.get()));
  EXPECT_EQ(world().time().timeScale, 1.0f);
  rf::SkinManager& sm = rf::SkinManager::Instance();
  ASSERT_TRUE(sm.tryOnSkin);
  // The loan is held in tryOnSkin beside the skin's own lock. Unlocking the skin here instead
  // would let the player keep it after the replay.
  EXPECT_EQ(sm.tryOnSkin->GetId(), lent);
  EXPECT_TRUE(sm.tryOnSkin->IsLocked()) << "lent, not given";
  EXPECT_EQ(gp().GetBallController()->colorId, rf::SkinCatalog::Instance().find(lent)->colorId);
  EXPECT_TRUE(lines("videoSkin") >= 1);

  die();
  EXPECT_TRUE(view->over->transform().find("Move/Ball" + std::to_string(lent))->gameObject().activeSelf());
  EXPECT_FALSE(view->over->transform().find("Move/Ball0")->gameObject().activeSelf());
  // The replay button is not there at once when the game-over screen opens, so the tap has to wait
  // for it.
  seconds(2.0f);
  ASSERT_TRUE(tap(Control::Replay));
  // The tap ends with the scene load, and one more frame lets the new level's components start
  // before the ball's colour is read.
  frame();
  EXPECT_EQ(sm.tryOnSkin, nullptr) << "the replay gives the current skin back";
  EXPECT_EQ(gp().GetBallController()->colorId, rf::SkinCatalog::Instance().find(0)->colorId);
}

TEST_F(LevelHudTest, TheRatePromptComesOnceAtTheSixthLevel) {
  // Levels are counted from zero, so 5 is the sixth. The prompt marks itself as shown in the saved
  // RateTips, which is why the reload below brings none.
  rf::PlayerData::Instance().SetCurrentLevel(5);
  launch();
  ASSERT_TRUE(view->RatePopup());
  EXPECT_EQ(view->CurrentScreen(), Screen::RatePrompt);
  EXPECT_EQ(rf::PrefsUtil::GetInt("RateTips", 0), 1);
  ASSERT_TRUE(tap(Control::RateClose));
  reload();
  EXPECT_EQ(view->RatePopup(), nullptr) << "never again";
}

TEST_F(LevelHudTest, NoRatePromptAtOtherLevelsOrInARewardLevel) {
  rf::PlayerData::Instance().SetCurrentLevel(4);
  launch();
  EXPECT_EQ(view->RatePopup(), nullptr);
  // The level number is now right but the scene is the reward one. It must neither show the prompt
  // nor write RateTips, or the normal level loaded afterwards would have none.
  rf::PlayerData::Instance().SetCurrentLevel(5);
  reload("Reward");
  EXPECT_EQ(view->RatePopup(), nullptr);
  EXPECT_EQ(rf::PrefsUtil::GetInt("RateTips", 0), 0) << "still owed to the next normal sixth level";
  reload("Level");
  EXPECT_NE(view->RatePopup(), nullptr);
}

class InterstitialTest : public LevelHudTest {
 protected:
  std::unique_ptr<EventTape> tape;
  // The tape gives every interstitial event, and only the openings are counted, so that one
  // interstitial with several events counts once.
  int shownSoFar() {
    int n = 0;
    for (const auto& e : tape->of("is."))
      if (e == "is.opened") ++n;
    return n;
  }
  void SetUp() override {
    LevelHudTest::SetUp();
    // Replays allow the sign-in popup; on the 10th nothing is due, so it stays shut.
    rf::Sign::Now = [] { return rf::LocalDateTime{2024, 5, 10, 12, 0, 0}; };
    launch();
    tape = std::make_unique<EventTape>(app->ads());
    // Time for the first interstitial to load. Without it a due one could be missing for lack of
    // an ad and not because of the count.
    app->run(1.0f);
  }

 public:
  // Each counted step, then time for an interstitial to play, close and load again.
  void replay() {
    die();
    seconds(1.6f);
    ASSERT_TRUE(tap(Control::Replay));
    app->run(2.5f);
  }
  void restart() {
    // The button is hidden both on the start screen and in play with the HUD hidden, so it is
    // switched on by hand.
    view->btnOpenRestart->gameObject().setActive(true);
    ASSERT_TRUE(tap(Control::OpenRestart));
    ASSERT_TRUE(tap(Control::Restart));
    app->run(2.5f);
  }
  void win() {
    // A win is counted without any button: the level controller is told directly.
    gp().GameWin(false);
    app->run(2.5f);
  }
  void revive() {
    die();
    ASSERT_TRUE(tap(Control::VideoLifeStatic));
    app->run(3.0f);
    ASSERT_FALSE(shown(view->over)) << "revived";
  }
};

TEST_F(InterstitialTest, EveryThirdReplayRestartOrWinShowsOneTheFirstAtTheFourth) {
  // Each entry is a step and the total shown after it. From the launch three steps pass without
  // one, the fourth shows the first and the seventh the second. The steps are public in the
  // fixture because a test's class derives from it, and C++ lets a derived class write
  // &InterstitialTest::replay only for a public member.
  const std::vector<std::pair<void (InterstitialTest::*)(), int>> steps = {
      {&InterstitialTest::replay, 0}, {&InterstitialTest::restart, 0}, {&InterstitialTest::win, 0},
      {&InterstitialTest::replay, 1}, {&InterstitialTest::win, 1},     {&InterstitialTest::restart, 1},
      {&InterstitialTest::restart, 2}};
  int i = 0;
  for (const auto& [step, expected] : steps) {
    (this->*step)();
    EXPECT_EQ(shownSoFar(), expected) << "after step " << ++i;
  }
}

TEST_F(InterstitialTest, ARevivePutsTheCountBackToZero) {
  replay();
  restart();
  // Two steps have been counted by now. Were they kept, the restart after the win would be the
  // fourth and would show an interstitial. With the count at zero it is only the second, and the
  // replay after it is the one that shows.
  revive();
  EXPECT_EQ(rf::AdsControl::Instance->replayInterstitialRecord, 0);
  win();
  restart();
  EXPECT_EQ(shownSoFar(), 0) << "two steps since the revive";
  replay();
  EXPECT_EQ(shownSoFar(), 1) << "the third since the revive";
}

}  // namespace
