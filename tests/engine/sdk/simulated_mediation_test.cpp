// The simulated mediation SDK: load timing and fill, the full-screen card that pauses the game
// and pays only when watched to its end, the banner strip, and the order of the events.
#include <gtest/gtest.h>

#include "tests/engine/sdk/sdk_fixture.h"

namespace {

using namespace sdktest;
using Strings = std::vector<std::string>;

// Hears the application pause and sums the game time its updates get.
class PauseProbe : public Component {
 public:
  // Holds one entry for each call, so comparing with {true} also shows that the pause was not
  // announced twice.
  std::vector<bool> heard;
  float gameSeconds = 0;
  void onApplicationPause(bool paused) override { heard.push_back(paused); }
  void update(float dt) override { gameSeconds += dt; }
};

// The base is complete before the tape is initialised, which is why ads() can be used there. The
// tape in turn is connected before init, so it misses nothing that init sets off.
struct Started : SimWorld {
  EventTape tape{ads()};
  explicit Started(ServiceSettings s = quickSettings(), bool headless = true) : SimWorld(std::move(s), headless) {
    // Without this the end of a video raises no rv.rewarded, so tests of the silent case build on
    // SimWorld instead.
    ads().setClientSideCallbacks(true);
    ads().init("1f2e3d4c");
  }
};

TEST(SimulatedMediation, RewardedVideoLoadsAfterItsLoadTimeOnceInitialised) {
  SimWorld w;
  EXPECT_FALSE(w.ads().isRewardedVideoAvailable());
  w.run(2);
  EXPECT_FALSE(w.ads().isRewardedVideoAvailable()) << "nothing loads before init";
  w.ads().init("1f2e3d4c");
  // The two waits stand on either side of the 0.5 s load: 0.4 s is too early, 0.6 s in all is
  // enough.
  w.run(0.4f);
  EXPECT_FALSE(w.ads().isRewardedVideoAvailable()) << "a load takes loadSeconds (0.5 s)";
  w.run(0.2f);
  EXPECT_TRUE(w.ads().isRewardedVideoAvailable());
}

TEST(SimulatedMediation, WatchedRewardedVideoRaisesItsEventsInOrderAndReloads) {
  Started w;
  w.run(0.6f);
  ASSERT_TRUE(w.ads().isRewardedVideoAvailable());
  w.tape.clear();
  w.ads().showRewardedVideo();
  EXPECT_EQ(w.ads().showing(), SimulatedMediation::Showing::RewardedVideo);
  // No frame has run since the call, so these three events are raised inside showRewardedVideo
  // itself. Showing uses up the loaded video, hence rv.unavailable.
  EXPECT_EQ(w.tape.seen, (Strings{"rv.opened", "rv.unavailable", "rv.started"}));
  w.run(1.9f);
  EXPECT_EQ(w.tape.seen.size(), 3u) << "no reward before the end of the video";
  w.run(0.2f);
  EXPECT_EQ(w.tape.seen, (Strings{"rv.opened", "rv.unavailable", "rv.started", "rv.ended", "rv.rewarded"}));
  w.run(0.3f);  // headless: closes itself 0.25 s after the end
  EXPECT_EQ(w.ads().showing(), SimulatedMediation::Showing::None);
  EXPECT_EQ(w.tape.seen.back(), "rv.closed");
  w.run(0.6f);
  EXPECT_EQ(w.tape.seen, (Strings{"rv.opened", "rv.unavailable", "rv.started", "rv.ended", "rv.rewarded", "rv.closed",
                                  "rv.available"}));
}

TEST(SimulatedMediation, FullScreenAdPausesTheGameWhileItsCountdownRunsOnRealTime) {
  Started w;
  auto* probe = w.world.createObject("Probe").addComponent<PauseProbe>();
  w.run(0.6f);
  const float gameBefore = probe->gameSeconds;
  const double realBefore = w.world.time().unscaledTime;
  w.ads().showRewardedVideo();
  EXPECT_TRUE(w.world.time().applicationPaused);
  EXPECT_EQ(probe->heard, (std::vector<bool>{true}));
  EXPECT_EQ(w.ads().countdownText(), "Reward in 2 s");
  w.run(1.2f);
  // The seconds left are rounded up: after 1.2 s of 2 s, 0.8 s remain and the line says 1.
  EXPECT_EQ(w.ads().countdownText(), "Reward in 1 s");
  w.run(1.0f);  // ended at 2 s, closes itself at 2.25 s
  EXPECT_TRUE(w.world.time().applicationPaused);
  // Exact equality is meant: not even one small step may reach the probe during the pause.
  EXPECT_EQ(probe->gameSeconds, gameBefore) << "game time stands still while the ad shows";
  // The clock ran 2.2 s in the same stretch; the limit of 2.1 leaves room for rounding.
  EXPECT_GT(w.world.time().unscaledTime - realBefore, 2.1);
  w.run(0.2f);
  EXPECT_FALSE(w.world.time().applicationPaused);
  EXPECT_EQ(probe->heard, (std::vector<bool>{true, false}));
  EXPECT_GT(probe->gameSeconds, gameBefore);
}

// The ad holds a pause of its own: closing it lifts neither the window's pause nor more.
TEST(SimulatedMediation, AnAdClosingWhileTheWindowHasNoFocusLeavesTheGamePaused) {
  Started w;
  w.run(0.6f);
  w.ads().showRewardedVideo();
  // Pauses are kept per holder, and the game stays paused as long as one of them holds on. From
  // here both the ad and the focus do.
  w.world.holdPause(PauseHolder::Focus, true);
  w.run(2.5f);  // ended at 2 s, closed itself at 2.25 s
  ASSERT_EQ(w.ads().showing(), SimulatedMediation::Showing::None);
  EXPECT_TRUE(w.world.time().applicationPaused) << "the window still has no focus";
  w.world.holdPause(PauseHolder::Focus, false);
  EXPECT_FALSE(w.world.time().applicationPaused);

  w.run(0.6f);  // the next video loads
  w.ads().showRewardedVideo();
  ASSERT_EQ(w.ads().showing(), SimulatedMediation::Showing::RewardedVideo);
  // The reverse order of the case above: the focus is lost and regained within the ad, which must
  // not release the ad's own hold.
  w.world.holdPause(PauseHolder::Focus, true);
  w.world.holdPause(PauseHolder::Focus, false);
  EXPECT_TRUE(w.world.time().applicationPaused) << "the focus came back, the ad still plays";
}

TEST(SimulatedMediation, ClosingARewardedVideoEarlyByItsButtonPaysNothing) {
  // Not headless, so the card leaves only by its button. At 1 s of 2 s the video is half played.
  Started w(quickSettings(), /*headless=*/false);
  w.run(0.6f);
  w.ads().showRewardedVideo();
  w.run(1.0f);
  GameObject* close = w.ads().closeButton();
  ASSERT_NE(close, nullptr);
  const glm::vec2 pixel = w.ui.pixelCenterOf(*close);
  // The screen is 1080 by 1920 pixels with y running downwards, so a large x and a small y mean
  // the top right.
  EXPECT_GT(pixel.x, 900.0f) << "the close button sits in the top-right corner";
  EXPECT_LT(pixel.y, 200.0f);
  w.tape.clear();
  w.tap(pixel);
  EXPECT_EQ(w.ads().showing(), SimulatedMediation::Showing::None);
  // Neither rv.ended nor rv.rewarded is raised: the close is the only event after the clear.
  EXPECT_EQ(w.tape.seen, (Strings{"rv.closed"}));
  EXPECT_FALSE(w.world.time().applicationPaused);
}

TEST(SimulatedMediation, InAWindowTheCardWaitsForTheViewerAfterTheEnd) {
  Started w(quickSettings(), /*headless=*/false);
  w.run(0.6f);
  w.ads().showRewardedVideo();
  // Far past 2.25 s, when a headless card would have closed itself.
  w.run(10);
  EXPECT_EQ(w.ads().showing(), SimulatedMediation::Showing::RewardedVideo);
  EXPECT_EQ(w.ads().countdownText(), "Reward earned - close the ad");
  // The line stays inside its box on the card (it wraps rather than run past the edges).
  eng::Transform* line = w.ads().closeButton()->transform().parent()->find("Creative/Countdown/Text");
  ASSERT_NE(line, nullptr);
  auto* text = line->gameObject().getComponent<ui::Text>();
  ui::FontLibrary& fonts = ui::FontLibrary::instance();
  // Measuring text needs a font, and a test world may have none. The library is one shared
  // instance, so a font set earlier is kept and one set here stays for later tests. If the file is
  // missing, the assertion below stops the test.
  if (!fonts.defaultFont()) fonts.setDefaultFont(fonts.load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
  ASSERT_NE(fonts.defaultFont(), nullptr);
  // Must come before the box is read, as the rectangle is right only once the card is laid out.
  const int lines = text->lineCount();  // lays the card out
  const glm::vec2 box = text->rect().localRect().size();
  // Makes sure the case is a real one: a line that fitted its box would prove nothing about
  // wrapping.
  EXPECT_GT(text->preferredWidth(), box.x) << "the line is longer than its box: it must wrap";
  EXPECT_GE(lines, 2);
  EXPECT_LE(text->preferredHeight(), box.y);
  w.tap(*w.ads().closeButton());
  EXPECT_EQ(w.tape.seen.back(), "rv.closed");
}

TEST(SimulatedMediation, ConfiguredEarlyCloseEndsEveryFullScreenAdBeforeItsEnd) {
  ServiceSettings s = quickSettings();
  // Well before the video's end at 2 s, which is where the reward would be raised. The 0.6 s run
  // below is just long enough to see the card go.
  s.mediation.closeEarlySeconds = 0.5f;
  Started w(s);
  w.run(0.6f);
  w.ads().showRewardedVideo();
  w.run(0.6f);
  EXPECT_EQ(w.ads().showing(), SimulatedMediation::Showing::None);
  for (const std::string& e : w.tape.seen) EXPECT_NE(e, "rv.rewarded");
}

TEST(SimulatedMediation, WithoutClientSideCallbacksTheRewardGoesToTheServerOnly) {
  // Built on SimWorld because Started turns the client-side callbacks on.
  SimWorld w;
  EventTape tape(w.ads());
  w.ads().init("1f2e3d4c");
  w.run(0.6f);
  w.ads().showRewardedVideo();
  // 3 s covers the whole round: the end at 2 s, the close at 2.25 s and the next load 0.5 s after
  // that, hence the second rv.available.
  w.run(3);
  EXPECT_EQ(tape.seen, (Strings{"rv.available", "rv.opened", "rv.unavailable", "rv.started", "rv.ended", "rv.closed",
                                "rv.available"}));
}

TEST(SimulatedMediation, NoFillMeansNoVideoAndAShowFails) {
  ServiceSettings s = quickSettings();
  s.mediation.fillRate = 0;
  Started w(s);
  // Time for ten loads of 0.5 s. The tape below holds only the failed show, so a load without fill
  // raises no availability event at all.
  w.run(5);
  EXPECT_FALSE(w.ads().isRewardedVideoAvailable());
  w.ads().showRewardedVideo();
  EXPECT_EQ(w.tape.seen, (Strings{"rv.showFailed"}));
  EXPECT_EQ(w.ads().showing(), SimulatedMediation::Showing::None);
  EXPECT_FALSE(w.world.time().applicationPaused);
}

TEST(SimulatedMediation, PartialFillIsDrawnFromTheSeed) {
  ServiceSettings s = quickSettings();
  s.mediation.fillRate = 0.5;
  int filled = 0;
  // Each pass builds a new world from the same seed, so the first draw is the same 40 times over
  // and the sum can only be 0 or 40.
  for (int i = 0; i < 40; ++i) {
    Started w(s);
    w.ads().loadInterstitial();
    w.run(0.6f);
    filled += w.ads().isInterstitialReady();
  }
  EXPECT_TRUE(filled == 0 || filled == 40) << "one seed, one outcome";
  int mixed = 0;
  // Here a single world goes on drawing from one sequence, so the results vary. At a rate of 0.5
  // about 20 of 40 should fill, and the limits of 8 and 32 leave wide room on both sides.
  Started w(s);
  for (int i = 0; i < 40; ++i) {
    w.ads().loadInterstitial();
    w.run(0.6f);
    if (w.ads().isInterstitialReady()) {
      ++mixed;
      // A ready ad is shown to use it up, so that the next pass has to load and draw again. 1.5 s
      // covers its 1 s and the 0.25 s until it closes itself.
      w.ads().showInterstitial();
      w.run(1.5f);
    }
  }
  EXPECT_GT(mixed, 8);
  EXPECT_LT(mixed, 32);
}

TEST(SimulatedMediation, InterstitialLoadsShowsAndCloses) {
  Started w;
  // A show with nothing loaded fails at once, without a frame, and leaves the later load
  // unaffected.
  w.ads().showInterstitial();
  EXPECT_EQ(w.tape.seen.back(), "is.showFailed") << "none loaded yet";
  w.ads().loadInterstitial();
  w.run(0.4f);
  EXPECT_FALSE(w.ads().isInterstitialReady());
  w.run(0.2f);
  ASSERT_TRUE(w.ads().isInterstitialReady());
  w.tape.clear();
  w.ads().showInterstitial();
  EXPECT_TRUE(w.world.time().applicationPaused);
  EXPECT_EQ(w.ads().countdownText(), "Ad ends in 1 s");
  // A tap on the ad counts as a click but does not close it; is.closed follows only when the card
  // closes itself.
  w.tap(*w.ads().adBody());
  w.run(1.5f);
  EXPECT_EQ(w.tape.seen, (Strings{"is.opened", "is.showSucceeded", "is.clicked", "is.closed"}));
  EXPECT_FALSE(w.ads().isInterstitialReady()) << "a shown interstitial is used up";
}

TEST(SimulatedMediation, RewardedInterstitialsRaiseTheirRewardBeforeClosing) {
  ServiceSettings s = quickSettings();
  s.mediation.rewardedInterstitial = true;
  Started w(s);
  w.ads().loadInterstitial();
  w.run(0.6f);
  w.tape.clear();
  w.ads().showInterstitial();
  w.run(1.5f);
  // The same order as a plain interstitial, with is.rewarded added ahead of the close.
  EXPECT_EQ(w.tape.seen, (Strings{"is.opened", "is.showSucceeded", "is.rewarded", "is.closed"}));
}

TEST(SimulatedMediation, EverythingFailsBeforeAGoodInit) {
  // Started would have passed a good key, so the test begins from a bare world. Its log capture is
  // already running when the bad key arrives.
  SimWorld bad;
  EventTape tape(bad.ads());
  bad.ads().init("not-a-key");
  EXPECT_FALSE(bad.ads().initialized());
  EXPECT_FALSE(log::capturedContains("not-a-key")) << "a key never reaches the log";
  bad.ads().loadInterstitial();
  bad.ads().loadBanner({}, BannerPosition::Bottom);
  bad.ads().showRewardedVideo();
  // No frame has run, so all three failures are raised within the calls instead of after a load
  // time.
  EXPECT_EQ(tape.seen, (Strings{"is.loadFailed", "bn.loadFailed", "rv.showFailed"}));
}

// The game's own UI under an ad: one button over the whole screen that counts its presses.
void AddFullScreenGameButton(World& world, int& clicks) {
  GameObject& hud = world.createObject("Hud");
  // A high sort order for the game's own canvas, which the ad's card has to beat to lie on top.
  hud.addComponent<ui::Canvas>()->setSortOrder(100);
  GameObject& button = world.createObject("Play", &hud.transform());
  button.addComponent<ui::UiRect>()->stretch();
  button.addComponent<ui::Image>();
  // The counter is held by reference and belongs to the caller, so it has to exist for as long as
  // presses can arrive.
  button.addComponent<ui::Button>()->onClick.add([&clicks] { ++clicks; });
}

TEST(SimulatedMediation, TheCardCoversTheGameAndTakesItsPresses) {
  Started w;
  int clicks = 0;
  AddFullScreenGameButton(w.world, clicks);
  w.run(0.6f);
  w.ads().showRewardedVideo();
  // Near the lower left corner, far from the close button, so the press can hit the card without
  // closing it.
  w.tap({100, 1800});
  EXPECT_EQ(clicks, 0) << "the game's button lies under the ad";
  EXPECT_EQ(w.ads().showing(), SimulatedMediation::Showing::RewardedVideo);
  // Past the headless close at 2.25 s. The same tap now has to reach the game's button.
  w.run(3);
  w.tap({100, 1800});
  EXPECT_EQ(clicks, 1);
}

// The card is built once and hidden between ads: every showing must count down, take the
// presses and let go of them exactly like the first.
TEST(SimulatedMediation, TheCardShowsCountsDownAndHidesAlikeEveryTime) {
  Started w(quickSettings(), /*headless=*/false);
  int clicks = 0;
  AddFullScreenGameButton(w.world, clicks);
  // Loaded once before the rounds and left alone: it must still be ready after three rewarded
  // videos have come and gone.
  w.ads().loadInterstitial();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    w.run(0.6f);  // the next video loads
    ASSERT_TRUE(w.ads().isRewardedVideoAvailable());
    w.ads().showRewardedVideo();
    EXPECT_EQ(w.ads().countdownText(), "Reward in 2 s");
    w.tap({100, 1800});
    // Each earlier round added one press, after its card was closed, so the count equals the
    // round's number until the tap at the end.
    EXPECT_EQ(clicks, round) << "the card covers the game again";
    // The tap took about 0.03 s, so this stops at 1.23 s with 0.77 s left, shown as 1. The next
    // run ends at 2.23 s, just past the end.
    w.run(1.2f);
    EXPECT_EQ(w.ads().countdownText(), "Reward in 1 s");
    w.run(1.0f);
    EXPECT_EQ(w.ads().countdownText(), "Reward earned - close the ad");
    ASSERT_NE(w.ads().closeButton(), nullptr);
    w.tap(*w.ads().closeButton());
    EXPECT_EQ(w.ads().showing(), SimulatedMediation::Showing::None);
    // The card still exists but is hidden, and these calls answer as if there were none: null for
    // the objects and an empty text.
    EXPECT_EQ(w.ads().closeButton(), nullptr);
    EXPECT_EQ(w.ads().adBody(), nullptr);
    EXPECT_EQ(w.ads().countdownText(), "");
    EXPECT_FALSE(w.world.time().applicationPaused);
    w.tap({100, 1800});
    EXPECT_EQ(clicks, round + 1) << "the hidden card takes no presses";
  }
  EXPECT_EQ(w.tape.of("rv.rewarded").size(), 3u);
  ASSERT_TRUE(w.ads().isInterstitialReady());
  w.ads().showInterstitial();
  EXPECT_EQ(w.ads().countdownText(), "Ad ends in 1 s") << "another kind of ad starts from its own line";
  w.tap(*w.ads().adBody());
  EXPECT_EQ(w.tape.seen.back(), "is.clicked");
  w.tap(*w.ads().closeButton());
  EXPECT_EQ(w.tape.seen.back(), "is.closed");
}

TEST(SimulatedMediation, BannerIsAStripAlongTheBottom) {
  Started w;
  w.ads().loadBanner({}, BannerPosition::Bottom);
  // No strip exists until the load is done.
  EXPECT_EQ(w.ads().bannerStrip(), nullptr);
  w.run(0.6f);
  ASSERT_NE(w.ads().bannerStrip(), nullptr);
  EXPECT_EQ(w.tape.of("bn."), (Strings{"bn.loaded"}));
  // Screen pixels with y downwards: the strip's lower edge lies on the screen's, at 1920, and 540
  // is half the width of 1080.
  const ui::Rect r = w.ui.screenRectOf(*w.ads().bannerStrip());
  EXPECT_NEAR(r.max.y, 1920, 0.5f);
  EXPECT_NEAR(r.height(), 150, 0.5f) << "50 points at 3 pixels a point";
  EXPECT_NEAR(r.center().x, 540, 0.5f);
  w.ads().hideBanner();
  EXPECT_FALSE(w.ads().bannerVisible());
  w.ads().destroyBanner();
  EXPECT_EQ(w.ads().bannerStrip(), nullptr);
}

TEST(SimulatedMediation, ATappedBannerOpensItsLandingPage) {
  Started w(quickSettings(), /*headless=*/false);
  w.ads().loadBanner({}, BannerPosition::Bottom);
  w.run(0.6f);
  w.tape.clear();
  w.tap(*w.ads().bannerStrip());
  // The landing page is a full-screen showing like the others: it pauses the game and has the same
  // close button.
  EXPECT_EQ(w.ads().showing(), SimulatedMediation::Showing::BannerLanding);
  EXPECT_TRUE(w.world.time().applicationPaused);
  w.tap(*w.ads().closeButton());
  EXPECT_EQ(w.tape.seen, (Strings{"bn.clicked", "bn.presented", "bn.dismissed"}));
  w.tape.clear();
  w.tap(*w.ads().bannerStrip());
  // Tapping the page itself leaves the application and also dismisses the page, with bn.leftApp
  // raised first. The strip outlives the first landing, which is why it can be tapped a second
  // time.
  w.tap(*w.ads().adBody());
  EXPECT_EQ(w.tape.seen, (Strings{"bn.clicked", "bn.presented", "bn.leftApp", "bn.dismissed"}));
  EXPECT_FALSE(w.world.time().applicationPaused);
}

TEST(SimulatedMediation, TheCardSurvivesASceneLoad) {
  Started w(quickSettings(), /*headless=*/false);
  w.world.registerScene("Level", [](World& world) { world.createObject("Thing"); });
  w.run(0.6f);
  w.ads().showRewardedVideo();
  w.world.loadScene("Level");
  w.frame();
  // The button is asked for again after the load and not kept from before it, since a pointer to
  // an object destroyed by the load would dangle.
  ASSERT_NE(w.ads().closeButton(), nullptr);
  w.tap(*w.ads().closeButton());
  EXPECT_EQ(w.tape.seen.back(), "rv.closed");
}

TEST(SimulatedMediation, ListenersOfADestroyedOwnerGoQuiet) {
  Started w;
  // An empty component, needed only for the life token that the connection below is tied to.
  struct Holder : Component {};
  GameObject& o = w.world.createObject("Holder");
  int heard = 0;
  w.ads().interstitialEvents.ready.connect([&] { ++heard; }, o.addComponent<Holder>()->lifeToken());
  w.world.destroy(&o);
  w.frame();
  w.ads().loadInterstitial();
  w.run(0.6f);
  EXPECT_EQ(heard, 0);
  // The tape shows that the event was in fact raised; without this a count of 0 could just mean
  // that nothing had loaded.
  EXPECT_EQ(w.tape.of("is."), (Strings{"is.ready"}));
}

}  // namespace
