// The ad object: mediation start-up, the interstitial counter, rewarded continuations, the
// host calls and the store page, one ad object per launch.
#include <gtest/gtest.h>

#include "game/services/ad_banner_script.h"
#include "game/services/interstitial_control.h"
#include "game/services/rewarded_video_control.h"
#include "tests/game/services/services_fixture.h"

namespace {

using namespace svctest;
using rf::AdsControl;
using Strings = std::vector<std::string>;

// Short ad times keep the tests quick and fit the runs they use. With these values an
// interstitial, its closing and the next load take about 0.2 + 0.1 + 0.1 = 0.4 s, inside the 0.6 s
// that the counter tests run per event. A rewarded video with its closing takes about 0.5 + 0.1 =
// 0.6 s, inside their 1 s runs. Raising a value here means checking those runs too.
ServiceSettings fastAds() {
  ServiceSettings s = quickSettings();
  s.mediation.loadSeconds = 0.1f;
  s.mediation.interstitialSeconds = 0.2f;
  s.mediation.rewardedSeconds = 0.5f;
  s.mediation.autoCloseDelaySeconds = 0.1f;
  return s;
}

struct AdsWorld : Launch {
  // The tape is built after the Launch base, so ads() already exists, and before the constructor
  // body creates the ad object, so no event of the start-up is missed.
  EventTape tape{ads()};
  AdsControl* control = nullptr;
  explicit AdsWorld(ServiceSettings s = fastAds(), bool headless = true) : Launch(std::move(s), headless) {
    // Instance is read right after this call without a frame between, so creating the object must
    // set it at once.
    rf::CreateAdObject(world);
    control = AdsControl::Instance;
    run(0.3f);  // adapters started, first loads done
  }
  // Counts how many ads of one kind have opened since the launch. The prefix picks the kind, "is."
  // for interstitials and "rv." for rewarded videos, and the other events of that kind, which lack
  // ".opened", are left out. Callers compare the count before and after an action.
  int opened(const char* prefix) {
    int n = 0;
    for (const auto& e : tape.of(prefix))
      if (e.find(".opened") != std::string::npos) ++n;
    return n;
  }
};

TEST(AdsControlStartUp, StartsTheMediationSdkInOrderAndAsksForTheBannerAndHostCard) {
  StoreScope store;
  Launch w;
  // The width has to be set before the ad object exists, because the host card is requested during
  // creation with the width of that moment: 720 here, 1080 where a test leaves the window alone.
  w.world.input().setWindowSize({720, 1280});
  rf::CreateAdObject(w.world);
  const auto& lines = log::captured();
  // Gives the index of the first captured line that contains the fragment, or -1 when there is
  // none. A missing step thus fails the check for an index of at least 0 and is not mistaken for
  // an early one.
  auto at = [&](const char* fragment) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(fragment) != std::string::npos) return static_cast<int>(i);
    return -1;
  };
  // The positions are taken before any frame has run, so all five lines must be logged inside
  // CreateAdObject itself.
  const int steps[] = {at("mediation: client-side callbacks on"), at("AdsControl: advertiser id "),
                       at("mediation: integration check"), at("AdsControl: mediation SDK 7.3.0-sim"),
                       at("mediation: initialised, appKey set (8 characters)")};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_GE(steps[i], 0) << "step " << i;
    if (i) {
      EXPECT_LT(steps[i - 1], steps[i]) << "step " << i;
    }
  }
  EXPECT_FALSE(log::capturedContains(rf::AdsControl::appKey)) << "the key itself is never logged";
  const std::string adId = eng::sdk::mediation().advertiserId();
  // An empty id would be found in any line, so the check below means something only for an id that
  // has text.
  ASSERT_FALSE(adId.empty());
  EXPECT_FALSE(log::capturedContains(adId)) << "nor the advertising id";
  EXPECT_EQ(w.services.host().calls(), (Strings{"CreateGPCard(720)"}));
  // The counter starts at -1, not 0. That is why the first interstitial needs four events and the
  // later ones three.
  EXPECT_EQ(AdsControl::Instance->replayInterstitialRecord, -1);
  w.run(0.6f);
  EXPECT_TRUE(w.ads().bannerVisible()) << "the banner comes with the ad object";
  EXPECT_TRUE(w.ads().isInterstitialReady()) << "the interstitial adapter loads one at start";
  EXPECT_TRUE(AdsControl::Instance->HasVideo());
}

TEST(AdsControlStartUp, AFailingHostCardIsIgnored) {
  StoreScope store;
  Launch w;
  // Set before the ad object is created, since the card is requested during creation. The banner
  // must still appear after the error.
  w.services.host().failMethod("CreateGPCard");
  rf::CreateAdObject(w.world);
  w.run(0.6f);
  ASSERT_NE(AdsControl::Instance, nullptr);
  EXPECT_TRUE(w.ads().bannerVisible());
}

TEST(AdsControlInterstitials, FirstComesWithTheFourthCountedEventThenEveryThird) {
  StoreScope store;
  AdsWorld w;
  std::vector<int> shownAt, counter;
  // Traced: the counter goes from -1 to 0, 1 and 2, and the fourth event shows an ad and leaves 0.
  // From 0 the next two events give 1 and 2 and the third shows again, hence events 4, 7 and 10.
  for (int event = 1; event <= 10; ++event) {
    const int before = w.opened("is.");
    w.control->CountInterstitialEvent();
    // Read before the run, so the values show that the counter falls back to 0 within the call
    // itself and not when the ad closes.
    counter.push_back(w.control->replayInterstitialRecord);
    w.run(0.6f);  // the interstitial plays, closes itself and the next one loads
    if (w.opened("is.") > before) shownAt.push_back(event);
  }
  EXPECT_EQ(shownAt, (std::vector<int>{4, 7, 10}));
  EXPECT_EQ(counter, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0}));
  EXPECT_EQ(countLines("ShowInterstitial"), 3);
}

TEST(AdsControlInterstitials, ARevivePutsTheCountBackToZero) {
  StoreScope store;
  AdsWorld w;
  for (int i = 0; i < 3; ++i) w.control->CountInterstitialEvent();  // -1 -> 2: the next would show
  w.control->replayInterstitialRecord = 0;                          // what a revive does
  std::vector<int> shownAt;
  for (int event = 1; event <= 3; ++event) {
    const int before = w.opened("is.");
    w.control->CountInterstitialEvent();
    w.run(0.6f);
    if (w.opened("is.") > before) shownAt.push_back(event);
  }
  // From 0 the events give 1, then 2, then an ad. Had the counter stayed at 2, event 1 would have
  // shown it; had it gone back to -1, none of the three would.
  EXPECT_EQ(shownAt, (std::vector<int>{3}));
}

TEST(AdsControlInterstitials, TheCountIsResetEvenWhenNoneIsReady) {
  StoreScope store;
  ServiceSettings s = fastAds();
  // With a fill rate of 0 no ad ever loads, so the fourth event makes its attempt with nothing
  // ready. The counter still returns to 0, so the next attempt comes three events later and not at
  // the very next one.
  s.mediation.fillRate = 0;
  AdsWorld w(s);
  for (int i = 0; i < 4; ++i) w.control->CountInterstitialEvent();
  EXPECT_EQ(w.control->replayInterstitialRecord, 0);
  EXPECT_EQ(countLines("ShowInterstitial"), 1);
  EXPECT_TRUE(log::capturedContains("Interstitial: none ready"));
  EXPECT_EQ(w.ads().showing(), SimulatedMediation::Showing::None);
}

TEST(AdsControlRewarded, TheContinuationRunsOnlyForAVideoWatchedToItsEnd) {
  struct Case {
    const char* what;
    // A negative value lets the video play to its end. 0.2 s falls before the 0.5 s length set in
    // fastAds, so that video closes without a reward.
    float closeEarly;
    int runs;
  } cases[] = {{"watched", -1, 1}, {"closed early", 0.2f, 0}};
  // Each case gets its own store and world, so a continuation or a counter from one cannot reach
  // the next.
  for (const Case& c : cases) {
    StoreScope store;
    ServiceSettings s = fastAds();
    s.mediation.closeEarlySeconds = c.closeEarly;
    AdsWorld w(s);
    int runs = 0;
    w.control->WatchVideo([&] { ++runs; });
    // Checked before any frame runs: the game must already be paused when WatchVideo returns, and
    // it must be running again after the close, with or without a reward.
    EXPECT_TRUE(w.world.time().applicationPaused) << c.what;
    w.run(1.0f);
    EXPECT_EQ(runs, c.runs) << c.what;
    EXPECT_FALSE(w.world.time().applicationPaused) << c.what;
    if (c.runs == 1) {
      // Sends a reward event by hand with no video behind it. The continuation must be cleared
      // when it runs, or a repeated event would pay twice.
      w.ads().rewardedVideoEvents.rewarded.emit({});
      EXPECT_EQ(runs, 1) << "a paid continuation is gone: a later reward event runs nothing";
    }
  }
}

TEST(AdsControlRewarded, OfTwoRequestsBeforeARewardOnlyTheSecondCanRun) {
  StoreScope store;
  {
    ServiceSettings s = fastAds();
    s.mediation.closeEarlySeconds = 0.2f;
    AdsWorld w(s);
    int first = 0, second = 0;
    // This continuation stays pending after the early close, as no reward came to use it up. The
    // second request has to replace it; if both were kept, one reward would run both.
    w.control->WatchVideo([&] { ++first; });  // closed early: no reward
    w.run(0.5f);
    // Changes the running simulation, so the video that follows plays to its end in the same
    // world.
    w.ads().settings().closeEarlySeconds = -1;
    ASSERT_TRUE(w.control->HasVideo());
    w.control->WatchVideo([&] { ++second; });
    w.run(1.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
  }
  {
    AdsWorld w;
    int first = 0, second = 0;
    w.control->WatchVideo([&] { ++first; });
    // The request replaces the stored continuation before it finds that no video is available, and
    // then drops its own as well. The first video therefore earns its reward with nothing left to
    // run, and both counts stay 0.
    w.control->WatchVideo([&] { ++second; });  // while the first shows: none available, dropped
    w.run(1.0f);
    EXPECT_EQ(first, 0) << "the first continuation was dropped by the second request";
    EXPECT_EQ(second, 0);
    EXPECT_EQ(w.opened("rv."), 1);
  }
}

TEST(AdsControlRewarded, ARewardWithoutAPendingContinuationDoesNothing) {
  StoreScope store;
  AdsWorld w;
  auto* video = w.world.find(AdsControl::kObjectName)->getComponent<rf::RewardedVideoControl>();
  ASSERT_NE(video, nullptr);
  // An empty continuation tests as false. It must be so before the event and after it, and the
  // event must not call the empty function; only the log line shows that it arrived.
  EXPECT_FALSE(video->RewardedCompleteAction);
  w.ads().rewardedVideoEvents.rewarded.emit({});
  EXPECT_FALSE(video->RewardedCompleteAction);
  EXPECT_TRUE(log::capturedContains("RewardedVideo: rewarded 1 Virtual Item"));
}

TEST(AdsControlRewarded, WithoutAVideoTheContinuationIsDropped) {
  StoreScope store;
  ServiceSettings s = fastAds();
  // No video can load, so HasVideo is false, and WatchVideo must neither run the continuation as
  // if it were paid nor open anything.
  s.mediation.fillRate = 0;
  AdsWorld w(s);
  EXPECT_FALSE(w.control->HasVideo());
  int runs = 0;
  w.control->WatchVideo([&] { ++runs; });
  w.run(1);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(w.ads().showing(), SimulatedMediation::Showing::None);
  EXPECT_TRUE(log::capturedContains("RewardedVideo: no video available"));
}

TEST(AdsControlObject, ASecondAdObjectDestroysItselfAndTheFirstKeepsItsCounter) {
  StoreScope store;
  AdsWorld w;
  // Each load of this scene makes another ad object, as a level that carries the template would.
  // The object from the first launch survives the loads and the newcomers must give way.
  w.world.registerScene("Level", [](World& world) { world.instantiate(rf::kAdObjectTemplate); });
  w.control->CountInterstitialEvent();
  w.control->CountInterstitialEvent();
  for (int load = 0; load < 3; ++load) {
    w.world.loadScene("Level");
    w.run(0.3f);
  }
  EXPECT_EQ(AdsControl::Instance, w.control);
  // Two events took the counter from -1 to 1. Any other value would mean that a load or a
  // duplicate had touched it.
  EXPECT_EQ(w.control->replayInterstitialRecord, 1);
  eng::Ref<GameObject> second(rf::CreateAdObject(w.world));
  // The duplicate is marked for destruction at once but goes away only with the next frame, when
  // the Ref turns empty.
  EXPECT_TRUE(second->destroying());
  w.frame();
  EXPECT_FALSE(second);
  EXPECT_EQ(countLines("mediation: initialised"), 1) << "only the first object starts the SDK";
  // The host card is requested once as well, so a duplicate must step back before it makes any
  // host call.
  EXPECT_EQ(w.services.host().calls(), (Strings{"CreateGPCard(1080)"}));
}

TEST(AdsControlHost, GiveBonusAsksTheHostAndItsAnswerReachesGetBouns) {
  StoreScope store;
  AdsWorld w;
  w.control->GiveBonus();
  EXPECT_TRUE(log::capturedContains("GiveBonus"));
  EXPECT_EQ(w.services.host().calls().back(), "eventReward()");
  // The host answers by message about 1 s after the request, so the run must be longer than that.
  w.run(1.2f);
  // Outside a play scene the bonus has no HUD to show on: the message did arrive.
  EXPECT_TRUE(log::capturedContains("AdsControl: GetBouns outside a play scene"));
  w.services.host().failMethod("eventReward");
  w.control->GiveBonus();  // the host's error is dropped
  // The second line shows that the call is logged even though the host then fails.
  EXPECT_EQ(countLines("GiveBonus"), 2);
}

TEST(AdsControlHost, MessagesForUnknownObjectsOrMethodsAreLoggedAndDropped) {
  StoreScope store;
  AdsWorld w;
  w.world.sendMessage("NoSuchObject", "GetBouns", "2.46");
  w.world.sendMessage(AdsControl::kObjectName, "NoSuchMethod", "2.46");
  // This message does reach GetBouns. The text is refused there, while the two messages above are
  // dropped before any method runs.
  w.world.sendMessage(AdsControl::kObjectName, "GetBouns", "abc");
  w.frame();
  EXPECT_TRUE(log::capturedContains("message GetBouns for unknown object \"NoSuchObject\" dropped"));
  EXPECT_TRUE(log::capturedContains("message for unknown method AdsObject.NoSuchMethod dropped"));
  EXPECT_TRUE(log::capturedContains("AdsControl: GetBouns ignored a text that is not a number"));
}

TEST(AdsControlHost, OpensTheStorePageThroughTheHost) {
  StoreScope store;
  AdsWorld w;
  w.control->openAPPinMarket(AdsControl::appPkg);
  EXPECT_TRUE(log::capturedContains("openAPPinMarket:com.ringfall.test"));
  EXPECT_EQ(w.services.host().calls().back(),
            "startActivity(android.intent.action.VIEW market://details?id=com.ringfall.test)");
  w.services.host().failMethod("startActivity");
  w.control->openAPPinMarket("com.other");  // the host's error is dropped
  // The name is percent-encoded, so a space, "&" or "=" in it stays part of the id and cannot
  // start another query parameter.
  EXPECT_EQ(AdsControl::MarketUri("a b&c=d"), "market://details?id=a%20b%26c%3Dd");
}

TEST(AdsControlHost, PauseAndResumeReachTheSdk) {
  StoreScope store;
  AdsWorld w;
  // Notices are compared with this starting value, so any sent during start-up do not matter. One
  // pause and one resume add exactly 2.
  const int before = w.ads().pauseNotices();
  w.world.holdPause(eng::PauseHolder::Focus, true);
  EXPECT_TRUE(w.ads().sdkThinksPaused());
  EXPECT_TRUE(log::capturedContains("AdsControl: application paused"));
  w.world.holdPause(eng::PauseHolder::Focus, false);
  EXPECT_FALSE(w.ads().sdkThinksPaused());
  EXPECT_TRUE(log::capturedContains("AdsControl: application resumed"));
  EXPECT_EQ(w.ads().pauseNotices(), before + 2);
}

TEST(AdsControlBonus, ParsesOnlyFiniteDecimalNumbersWithAPoint) {
  struct Case {
    const char* text;
    // An empty optional means that the text must be refused. Worth knowing in the table: spaces
    // around a number are accepted, a decimal comma and hexadecimal are not, 1e39 is refused
    // because it is beyond the largest float (about 3.4e38), and 1e-50 is too small for a float
    // and becomes 0.
    std::optional<float> value;
  } cases[] = {
      {"2.46", 2.46f}, {"15", 15.0f},   {" 3.5 ", 3.5f}, {"-1.25", -1.25f}, {".5", 0.5f},
      {"5.", 5.0f},    {"1e3", 1000.f}, {"abc", {}},     {"", {}},          {" ", {}},
      {"nan", {}},     {"NaN", {}},     {"inf", {}},     {"-inf", {}},      {"Infinity", {}},
      {"1e999", {}},   {"1e39", {}},    {"2,46", {}},    {"0x1p3", {}},     {"1.2.3", {}},
      {"+", {}},       {".", {}},       {"e5", {}},      {"2.46abc", {}},   {"+2.5", 2.5f},
      {"-0.0", 0.0f},  {"1e-50", 0.0f}, {"+-1", {}},     {"1e", {}},        {"12345678901234567890", 1.2345679e19f},
  };
  for (const Case& c : cases) {
    const auto got = AdsControl::ParseBonus(c.text);
    EXPECT_EQ(got.has_value(), c.value.has_value()) << '"' << c.text << '"';
    // Both sides must hold a value before they are read; a mismatch has already been reported by
    // the check above.
    if (got && c.value) {
      EXPECT_FLOAT_EQ(*got, *c.value) << c.text;
    }
  }
}

}  // namespace
