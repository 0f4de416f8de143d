// The HUD: its texts, the floating scores and messages (hidden in play or forced), the
// start-up of normal and reward scenes, and the pausing confirmations.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "game/fx/hint_ani.h"
#include "game/fx/score_ani.h"
#include "tests/game/ui/hud_fixture.h"

namespace {

using namespace hudtest;
namespace ui = eng::ui;

// Init takes zero-based levels and the HUD shows them one-based: level 0 with next level 1 reads
// "1" and "2", and 41 reads "42". The last argument decides whether Info is on screen.
TEST_F(HudTest, InitShowsLevelsOneBasedCoinsScoreAndProgress) {
  launch();
  view->Init(37, 5, 0, 1, true);
  EXPECT_EQ(view->txtCurrentLevel->text(), "1");
  EXPECT_EQ(view->txtNextLevel->text(), "2");
  EXPECT_EQ(view->txtCoins->text(), "37");
  EXPECT_EQ(view->txtScore->text(), "5");
  EXPECT_EQ(view->imgProgress->fillAmount(), 0.0f);
  EXPECT_TRUE(shown(view->Info));
  // The bar fills by one minus the value passed, so 0.25 must give a fill of 0.75. A change that
  // passes the value straight through would make the bar run backwards.
  view->SetProgress(0.25f);
  EXPECT_FLOAT_EQ(view->imgProgress->fillAmount(), 0.75f);
  view->Init(0, 0, 41, 42, false);
  EXPECT_EQ(view->txtCurrentLevel->text(), "42");
  EXPECT_FALSE(shown(view->Info));
  view->UpdateCoins(12);
  EXPECT_EQ(view->txtCoins->text(), "12");
}

// The pulse is sampled twice. 0.2 s rounds to 13 frames (0.203 s), near the 1.2 peak, hence the
// tolerance. Another 16 frames make 0.453 s, by when the scale must be exactly 1 again, or
// repeated scores would leave the text enlarged.
TEST_F(HudTest, UpdateScorePopsTheScoreAndSettlesBack) {
  launch();
  view->UpdateScore(7);
  EXPECT_EQ(view->txtScore->text(), "7");
  seconds(0.2f);
  EXPECT_NEAR(view->txtScore->transform().localScale().x, 1.2f, 0.02f);
  seconds(0.25f);
  EXPECT_FLOAT_EQ(view->txtScore->transform().localScale().x, 1.0f);
}

// One setting of hideUIInGame and which of the three floating texts must then appear: a score, an
// unforced "+1" and a forced "PERFECT".
struct FloatCase {
  bool hide;
  bool scoreShown, plusOneShown, perfectShown;
};

class HudFloatingTest : public HudTest, public ::testing::WithParamInterface<FloatCase> {};

// hideUIInGame must be set before launch(), because the HUD receives it when the scene is built.
TEST_P(HudFloatingTest, HiddenHudShowsOnlyForcedMessages) {
  const FloatCase c = GetParam();
  hideUIInGame = c.hide;
  launch();
  view->ShowScore(2);
  EXPECT_EQ(activeUnderHud("Score"), c.scoreShown ? 1 : 0);
  view->ShowMessage("+1", false);
  EXPECT_EQ(activeUnderHud("Message"), c.plusOneShown ? 1 : 0);
  view->ShowMessage("PERFECT", true);
  // No frame runs between the calls, so an earlier "+1" is still active and is counted too: 0 + 1
  // = 1 with the HUD hidden, 1 + 1 = 2 with it shown.
  EXPECT_EQ(activeUnderHud("Message"), (c.plusOneShown ? 1 : 0) + (c.perfectShown ? 1 : 0));
}

// Both settings run as separate tests, and the lambda names them hudHidden and hudShown so that a
// failure tells which one broke.
INSTANTIATE_TEST_SUITE_P(Settings, HudFloatingTest,
                         ::testing::Values(FloatCase{true, false, false, true}, FloatCase{false, true, true, true}),
                         [](const auto& info) { return std::string(info.param.hide ? "hudHidden" : "hudShown"); });

TEST_F(HudTest, FloatingScoreWritesShortestDecimalAtTheSpawnPointAndReturnsAfterItsFade) {
  hideUIInGame = false;
  launch();
  struct {
    float value;
    const char* text;
  } cases[] = {{2, "+2"}, {2.46f, "+2.46"}, {0.5f, "+0.5"}, {15, "+15"}, {20, "+20"}, {100, "+100"}, {1500, "+1500"}};
  // The values cover what number formatting can get wrong: 2.46f must not show its binary tail,
  // whole numbers get no decimal point, and 20, 100 and 1500 keep their zeros.
  for (const auto& c : cases) {
    view->ShowScore(c.value);
    // A new score becomes the HUD's last child. No frame runs inside the loop, so the earlier ones
    // stay active beside it, and the name check makes sure the last child really is a score.
    eng::Transform& last = *view->transform().children().back();
    ASSERT_EQ(last.gameObject().name(), "Score");
    EXPECT_EQ(last.find("Score")->gameObject().getComponent<ui::Text>()->text(), c.text);
    EXPECT_EQ(last.gameObject().getComponent<ui::UiRect>()->anchoredPosition(),
              view->spawnPoint->gameObject().getComponent<ui::UiRect>()->anchoredPosition());
  }
  // The fade goes from white to black in the colour channels while alpha stays 1. 0.4 s runs 26
  // frames and 0.45 s another 29, so the second check comes at about 0.86 s, just past the 0.8 s
  // life.
  rf::ScoreAni* ani = view->transform().children().back()->gameObject().getComponent<rf::ScoreAni>();
  EXPECT_EQ(ani->txt->color(), glm::vec4(1, 1, 1, 1));
  seconds(0.4f);
  EXPECT_TRUE(ani->gameObject().activeSelf());
  EXPECT_LT(ani->txt->color().r, 0.9f);
  seconds(0.45f);
  EXPECT_FALSE(ani->gameObject().activeSelf()) << "back in the pool after 0.8 s";
  EXPECT_EQ(ani->txt->color(), glm::vec4(0, 0, 0, 1));
}

// The first message starts at 0 s and the second at 0.5 s. At 1 s the first has finished its
// drift, at 3 s it is back in the pool while the second is only 2.5 s old, and at 3.5 s the second
// is gone as well. Frames of 1/64 s add up to these times exactly.
TEST_F(HudTest, TwoQuickMessagesUseTwoInstancesEachReturnedAfterItsOwnThreeSeconds) {
  hideUIInGame = false;
  launch();
  view->ShowMessage("+1", false);
  auto* first = view->transform().children().back()->gameObject().getComponent<rf::HintAni>();
  seconds(0.5f);
  view->ShowMessage("PERFECT", true);
  auto* second = view->transform().children().back()->gameObject().getComponent<rf::HintAni>();
  ASSERT_NE(first, second);
  EXPECT_EQ(first->txtMessage->text(), "+1");
  EXPECT_EQ(second->txtMessage->text(), "PERFECT");
  EXPECT_EQ(second->rct->anchoredPosition(), rf::HintAni::kStart);
  seconds(0.5f);
  EXPECT_EQ(first->rct->anchoredPosition(), rf::HintAni::kEnd) << "the drift lasts 1 s";
  seconds(2.0f);  // 3 s after the first
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_TRUE(second->gameObject().activeSelf());
  seconds(0.5f);
  EXPECT_FALSE(second->gameObject().activeSelf());
  // Reused from the pool: the freed instance serves the next message.
  view->ShowMessage("+1", true);
  EXPECT_EQ(activeUnderHud("Message"), 1);
}

// A sentence (what the player hears of a save problem) on a narrow phone: at the size of
// "PERFECT" it ran off both sides of the screen.
TEST_F(HudTest, AMessageTooWideForOneLineWrapsAndShrinksIntoItsRectAndTheNextShortOneIsFullSizeAgain) {
  hideUIInGame = false;
  launch();
  view->ShowMessage("Progress cannot be saved: the save file or its folder is read-only.", true);
  auto* ani = view->transform().children().back()->gameObject().getComponent<rf::HintAni>();
  ASSERT_NE(ani, nullptr);
  ui::Text* t = ani->txtMessage;
  EXPECT_GT(t->lineCount(), 1);  // laid out now
  // The height check below means something only if the rect has a real size, so an empty rect
  // stops the test here.
  const glm::vec2 room = t->rect().localRect().size();
  ASSERT_GT(room.x, 0);
  EXPECT_LT(t->shownFontSize(), rf::HintAni::kFontSize);
  EXPECT_LE(t->preferredHeight(), room.y) << "every line within the rect, none cut off";
  // Longer than a message's 3 s life, so the instance is back in the pool and the next message can
  // take it up with the shrunken text still on it.
  seconds(3.5f);
  ASSERT_FALSE(ani->gameObject().activeSelf());
  view->ShowMessage("PERFECT", true);
  // t belongs to this instance. Were another one handed out, the size checks below would read the
  // old sentence instead of "PERFECT".
  ASSERT_EQ(view->transform().children().back()->gameObject().getComponent<rf::HintAni>(), ani)
      << "the same instance again";
  EXPECT_EQ(t->shownFontSize(), rf::HintAni::kFontSize);
  EXPECT_EQ(t->lineCount(), 1);
}

// The saved score, the sign-in permission and the clock are all set before launch(), since the HUD
// reads them as it starts. The fixed date is one on which the sign-in opens.
TEST_F(HudTest, NormalStartWritesBestScoreHidesOverAndShopAndOpensSignInWhenAllowed) {
  rf::PrefsUtil::SetInt("STR_SCORE", 42);
  rf::Global::canShowSign = true;
  rf::Sign::Now = [] { return rf::LocalDateTime{2024, 5, 20, 12, 0, 0}; };
  launch();
  EXPECT_EQ(view->txtBestScore->text(), "Best Score: 42");
  EXPECT_FALSE(shown(view->over));
  EXPECT_FALSE(shown(view->Skin));
  EXPECT_FALSE(shown(view->btnOpenRestart));
  EXPECT_TRUE(shown(view->btnOpenExit));
  EXPECT_TRUE(shown(view->m_Sign.get()));
  EXPECT_EQ(view->CurrentScreen(), Screen::SignIn);
}

// The same preparation as for the normal start, so that rewardScene alone accounts for the missing
// best score and sign-in.
TEST_F(HudTest, RewardSceneBindsNoConfirmationsWritesNoBestScoreAndOpensNoSignIn) {
  rf::PrefsUtil::SetInt("STR_SCORE", 42);
  rf::Global::canShowSign = true;
  rf::Sign::Now = [] { return rf::LocalDateTime{2024, 5, 20, 12, 0, 0}; };
  rewardScene = true;
  launch();
  EXPECT_EQ(view->txtBestScore->text(), "");
  EXPECT_FALSE(shown(view->m_Sign.get()));
  for (ui::Button* b : {view->btnExit, view->btnCloseExit, view->btnOpenExit, view->btnRestart, view->btnCloseRestart,
                        view->btnOpenRestart})
    EXPECT_TRUE(b->onClick.empty()) << b->gameObject().name();
  // The openers are not on screen, and a press where they would be does not pause.
  EXPECT_FALSE(view->PixelOf(Control::OpenExit));
  tapAt({100, 110});
  EXPECT_EQ(world().time().timeScale, 1.0f);
  // Revive and replay still work in a reward level.
  EXPECT_FALSE(view->btnReplay->onClick.empty());
  EXPECT_FALSE(view->btnVideoLife->onClick.empty());
}

TEST_F(HudTest, ExitAndRestartConfirmationsPauseAndTheirCloseButtonsResume) {
  launch();
  // Pausing sets timeScale to 0, yet the close button must still react: pointer events have to be
  // handled in frames whose scaled time stands still.
  ASSERT_TRUE(tap(Control::OpenExit));
  EXPECT_EQ(view->CurrentScreen(), Screen::Pause);
  EXPECT_EQ(world().time().timeScale, 0.0f);
  ASSERT_TRUE(tap(Control::CloseExit));
  EXPECT_FALSE(shown(view->ExitTanChuang));
  EXPECT_EQ(world().time().timeScale, 1.0f);

  view->btnOpenRestart->gameObject().setActive(true);  // shown once play starts
  ASSERT_TRUE(tap(Control::OpenRestart));
  EXPECT_EQ(view->CurrentScreen(), Screen::RestartConfirm);
  EXPECT_EQ(world().time().timeScale, 0.0f);
  ASSERT_TRUE(tap(Control::CloseRestart));
  EXPECT_EQ(world().time().timeScale, 1.0f);
  EXPECT_FALSE(shown(view->RestartTanChuang));
}

TEST_F(HudTest, TheBackdropOfAPopupTakesPressesMeantForWhatLiesBehind) {
  launch();
  // The point is taken while the surface is still uncovered, because PixelOf gives nothing for a
  // covered control. The same point is then asked again with the popup open.
  const glm::vec2 surface = *view->PixelOf(Control::TowerSurface);
  EXPECT_EQ(ui().receiverAt(surface), view->touchSurface);
  ASSERT_TRUE(tap(Control::OpenExit));
  EXPECT_NE(ui().receiverAt(surface), view->touchSurface);
  EXPECT_FALSE(view->PixelOf(Control::OpenExit)) << "hidden behind nothing, but the popup is over it";
}

TEST_F(HudTest, RestartReloadsTheLevelUnpausedWithTheScoreReset) {
  launch();
  rf::Global::score = 17;
  // The button is hidden after a normal start, and tap() fails on a control that is not on screen.
  view->btnOpenRestart->gameObject().setActive(true);
  ASSERT_TRUE(tap(Control::OpenRestart));
  // The count is read just before the press. The load happens at the end of the frame that handles
  // the release, so it is done when tap() returns, and view then points to the HUD built by that
  // load.
  const int loads = world().scenesLoaded();
  ASSERT_TRUE(tap(Control::Restart));
  EXPECT_EQ(world().scenesLoaded(), loads + 1);
  EXPECT_EQ(world().time().timeScale, 1.0f);
  EXPECT_EQ(rf::Global::score, 0);
  EXPECT_FALSE(rf::Global::canShowSign) << "only the replay button allows the sign-in";
  EXPECT_FALSE(shown(view->RestartTanChuang)) << "a fresh HUD";
}

TEST_F(HudTest, ExitCallsTheQuitHookOnTheDesktop) {
  launch();
  int quits = 0;
  // The hook belongs to the class and not to one HUD, so it outlives this launch and the previous
  // one is put back after the tap.
  const auto previous = GameView::quitApplication;
  GameView::quitApplication = [&quits] { ++quits; };
  ASSERT_TRUE(tap(Control::OpenExit));
  ASSERT_TRUE(tap(Control::Exit));
  GameView::quitApplication = previous;
  EXPECT_EQ(quits, 1);
}

TEST_F(HudTest, CoinTargetsSitInFrontOfTheCameraBehindTheCoinCounter) {
  launch();
  eng::Camera* cam = eng::Camera::main(world());
  ASSERT_TRUE(cam);
  const glm::vec2 window = world().input().windowSize();
  const auto* coin = view->txtCoins->transform().find("CoinIcon")->gameObject().getComponent<ui::UiRect>();
  const glm::vec2 icon = const_cast<ui::UiRect*>(coin)->screenCenter();
  // Both targets are projected back to window pixels and must land within one pixel of the coin
  // icon. The z of the result is the depth, which must be more than 3 in front of the camera.
  for (eng::Transform* t : {view->CoinTarget, view->BounsTarget}) {
    const glm::vec3 s = cam->worldToScreen(t->position(), window);
    EXPECT_NEAR(s.x, icon.x, 1.0f) << t->gameObject().name();
    EXPECT_NEAR(s.y, icon.y, 1.0f) << t->gameObject().name();
    EXPECT_GT(s.z, 3.0f);
  }
  // A wider window moves the counter, and the targets follow.
  world().input().setWindowSize({1440, 1920});
  // The new size reaches the layout and the targets in the course of a frame, so nothing is
  // measured before it has run.
  frame();
  const glm::vec2 moved = const_cast<ui::UiRect*>(coin)->screenCenter();
  const glm::vec3 s = cam->worldToScreen(view->CoinTarget->position(), world().input().windowSize());
  EXPECT_NEAR(s.x, moved.x, 1.0f);
}

}  // namespace
