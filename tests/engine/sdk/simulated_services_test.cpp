// The simulated host, consent plugin and analytics back-ends, and the service slots.
#include <gtest/gtest.h>

#include <regex>

#include "tests/engine/sdk/sdk_fixture.h"

namespace {

using namespace sdktest;
using Strings = std::vector<std::string>;

// Receives GetBouns like the game's ad object does.
class BonusReceiver : public Component {
 public:
  std::vector<std::string> texts;
  void onCreate() override {
    // The component registers its handler in onCreate, so the object takes GetBouns messages as
    // soon as the component is on it. Each text is kept in arrival order, which lets a test
    // compare the whole list and notice a repeated message.
    addMessageHandler("GetBouns", [this](const std::string& t) { texts.push_back(t); });
  }
};

// A failed call is recorded like a good one: ShakeShake() is in the history although its result
// carries NoSuchMethodError. The arguments are written into the recorded text, so the integer 1080
// reads as CreateGPCard(1080), and a call without arguments keeps its empty parentheses.
TEST(SimulatedHost, LogsItsCallsAndFailsUnknownMethods) {
  SimWorld w;
  EXPECT_TRUE(host().callActivity("CreateGPCard", {1080}).ok);
  EXPECT_TRUE(host().startActivity({kActionView, "market://details?id=com.ringfall.test"}).ok);
  const CallResult r = host().callActivity("ShakeShake", {});
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("NoSuchMethodError"), std::string::npos);
  EXPECT_EQ(
      w.services.host().calls(),
      (Strings{"CreateGPCard(1080)", "startActivity(android.intent.action.VIEW market://details?id=com.ringfall.test)",
               "ShakeShake()"}));
  EXPECT_TRUE(log::capturedContains("host: CreateGPCard(1080)"));
  // From here on the same call that succeeded above fails, which lets tests drive the error path
  // of a method the host knows.
  w.services.host().failMethod("CreateGPCard");
  EXPECT_FALSE(host().callActivity("CreateGPCard", {1080}).ok);
}

// The history is a ring: a long session keeps only the recent calls, oldest first.
TEST(SimulatedHost, KeepsTheRecentCallsInOrderAndCountsThemAll) {
  SimWorld w;
  constexpr std::size_t kMore = 5;
  const std::size_t total = SimulatedHost::kRecentCalls + kMore;
  for (std::size_t i = 0; i < total; ++i) host().callActivity("CreateGPCard", {static_cast<int>(i)});
  host().callActivity("eventReward", {});
  const Strings calls = w.services.host().calls();
  ASSERT_EQ(calls.size(), SimulatedHost::kRecentCalls);
  // The loop made calls 0 to total - 1 and eventReward came last, so kMore + 1 = 6 calls more than
  // the ring holds. Calls 0 to 5 fell out, which leaves CreateGPCard(6) as the oldest.
  EXPECT_EQ(calls.front(), "CreateGPCard(" + std::to_string(kMore + 1) + ")");
  EXPECT_EQ(calls[calls.size() - 2], "CreateGPCard(" + std::to_string(total - 1) + ")");
  EXPECT_EQ(calls.back(), "eventReward()");
  // callCount also counts the calls that fell out of the ring, so it can differ from
  // calls().size().
  EXPECT_EQ(w.services.host().callCount(), total + 1);
}

TEST(SimulatedHost, AnswersABonusOfferOnRealTimeWithAGetBounsMessage) {
  ServiceSettings s = quickSettings();
  s.host.bonusAmount = 2.46;
  SimWorld w(s);
  // The answer is addressed to an object by name, so the receiver must sit on one called
  // AdsObject, the name the fixture uses unless the test passes another.
  auto* receiver = w.world.createObject("AdsObject").addComponent<BonusReceiver>();
  w.world.time().timeScale = 0;  // a frozen game: the host goes on regardless
  ASSERT_TRUE(host().callActivity("eventReward", {}).ok);
  // The two runs bracket the delay: nothing has come at 0.9, and the message is there at 1.1 in
  // all. One longer run would not show that the host waited.
  w.run(0.9f);
  EXPECT_TRUE(receiver->texts.empty());
  w.run(0.2f);
  EXPECT_EQ(receiver->texts, (Strings{"2.46"}));
  // Amounts are written in their short form: a whole number has no decimal point, and 0.1 shows
  // none of its binary rounding.
  EXPECT_EQ(SimulatedHost::formatAmount(15), "15");
  EXPECT_EQ(SimulatedHost::formatAmount(0.1), "0.1");
}

// Both ways an answer can miss its target are covered: no object of that name, and an object
// without a handler for the method. The log text differs between them, so each block checks its
// own wording.
TEST(SimulatedHost, ABonusForAMissingObjectOrMethodIsLoggedAndDropped) {
  {
    // The fourth argument replaces the name of the object that the answer is sent to.
    SimWorld w(quickSettings(), true, {}, "NoSuchObject");
    host().callActivity("eventReward", {});
    w.run(1.2f);
    EXPECT_TRUE(log::capturedContains("message GetBouns for unknown object \"NoSuchObject\" dropped"));
  }
  {
    SimWorld w;
    w.world.createObject("AdsObject");  // no GetBouns handler on it
    host().callActivity("eventReward", {});
    w.run(1.2f);
    EXPECT_TRUE(log::capturedContains("message for unknown method AdsObject.GetBouns dropped"));
  }
}

// The two flags have to be read together. For Outside and for Never isLocationInEea is false, and
// bConsentUpdated alone tells a finished check that found the player outside from one that brought
// no result.
TEST(SimulatedConsent, AnswersTheCheckAfterItsDelayWithTheConfiguredRegion) {
  struct Case {
    ConsentRegion region;
    bool updated, inEea;
  } cases[] = {
      {ConsentRegion::Outside, true, false}, {ConsentRegion::Inside, true, true}, {ConsentRegion::Never, false, false}};
  for (const Case& c : cases) {
    ServiceSettings s = quickSettings();
    s.consent.region = c.region;
    // Each region gets a new world, and with it a new consent back-end. The check below that
    // nothing is updated yet would otherwise meet the true left by the case before.
    SimWorld w(s);
    std::string error;
    auto plugin = consentPlugin().construct(&error);
    ASSERT_TRUE(plugin) << error;
    EXPECT_FALSE(consentPlugin().bConsentUpdated().value);
    plugin->checkConsentStatus("pub-1234");
    EXPECT_EQ(w.services.consent().lastPublisherId(), "pub-1234");
    EXPECT_TRUE(log::capturedContains("consent: checkConsentStatus"));
    // The answer has to fall between 0.9 and 1.1. For Never the flag is still false after both
    // runs.
    w.run(0.9f);
    EXPECT_FALSE(consentPlugin().bConsentUpdated().value);
    w.run(0.2f);
    EXPECT_EQ(consentPlugin().bConsentUpdated().value, c.updated);
    EXPECT_EQ(consentPlugin().isLocationInEea().value, c.inEea);
  }
}

// A missing class shows up as a null plugin plus a text in error, so callers have to test the
// pointer before they use it.
TEST(SimulatedConsent, AMissingPluginClassFailsConstruction) {
  SimWorld w;
  w.services.consent().setAvailable(false);
  std::string error;
  EXPECT_EQ(consentPlugin().construct(&error), nullptr);
  EXPECT_NE(error.find("ClassNotFoundException"), std::string::npos);
}

TEST(SimulatedAnalytics, WritesOneJsonObjectALineToEventsJsonl) {
  TempDir dir;
  const auto file = dir.path / "events.jsonl";
  {
    // The world lives in an inner block, so the back-ends are gone before the events file is read
    // back below.
    SimWorld w(quickSettings(), true, file);
    LevelAnalytics& ga = levelAnalytics();
    ga.levelStarted("1");  // before init: dropped, as the real SDK does
    // The key has a form that init accepts, unlike the one in the next test. The second argument
    // is what the init line carries as its id; the key must not appear in the file at all.
    ga.initialize("0a1b2c3d4e5f60718293a4b5", "test-channel");
    ga.setLogEnabled(true);
    ga.levelStarted("3");
    ga.levelFailed("3");
    ga.levelFinished("4");
    ga.customEvent("videoSkin");
    ga.customEvent("buySkin", "7");
    // Starting at -1 keeps "the callback has not run" apart from the status 0 that is expected
    // later.
    int status = -1;
    appPlatform().checkAndFixDependenciesAsync([&](DependencyStatus s) { status = static_cast<int>(s); });
    bool socialReady = false;
    social().init([&] { socialReady = true; }, [](bool) {});
    EXPECT_EQ(status, -1) << "the check is asynchronous";
    w.run(0.3f);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(socialReady);
    EXPECT_TRUE(social().isInitialized());
    // The one drop is levelStarted("1"), sent before initialize. It leaves no line in the file,
    // which is why the count below is ten: seven from levelAnalytics, two from appPlatform and one
    // from social.
    EXPECT_EQ(w.services.levelAnalytics().dropped(), 1);
  }
  const auto lines = readLines(file);
  ASSERT_EQ(lines.size(), 10u);
  const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  struct Want {
    const char* sdk;
    const char* op;
    const char* field;
    const char* value;
  } want[] = {
      {"level_analytics", "init", "id", "test-channel"},
      {"level_analytics", "log_enabled", "label", "true"},
      {"level_analytics", "level_started", "level", "3"},
      {"level_analytics", "level_failed", "level", "3"},
      {"level_analytics", "level_finished", "level", "4"},
      {"level_analytics", "custom_event", "id", "videoSkin"},
      {"level_analytics", "custom_event", "label", "7"},
      {"app_platform", "check_dependencies", nullptr, nullptr},
      {"social", "init", nullptr, nullptr},
      {"app_platform", "init", "label", "available"},
  };
  // Look the lines up by content: the two asynchronous ones may finish in either order.
  auto has = [&](const Want& wnt) {
    for (const auto& l : lines) {
      const auto j = nlohmann::json::parse(l);
      // With a "" default, value() yields a std::string, so the comparison with the const char*
      // members of Want goes by content and not by address. A missing key reads as empty and
      // simply fails to match.
      if (j.value("sdk", "") != wnt.sdk || j.value("op", "") != wnt.op) continue;
      // A null field means that the sdk and op names alone decide the match.
      if (wnt.field && j.value(wnt.field, "") != wnt.value) continue;
      return true;
    }
    return false;
  };
  for (const Want& wnt : want) EXPECT_TRUE(has(wnt)) << wnt.sdk << " " << wnt.op;
  for (const auto& l : lines) {
    const auto j = nlohmann::json::parse(l);
    EXPECT_TRUE(std::regex_match(j.value("time", ""), iso)) << l;
    EXPECT_EQ(l.find("0a1b2c3d4e5f60718293a4b5"), std::string::npos) << "the key is never written: " << l;
  }
  EXPECT_EQ(nlohmann::json::parse(lines[6]).value("id", ""), "buySkin");
  EXPECT_FALSE(nlohmann::json::parse(lines[5]).contains("label")) << "an event without label has none";
}

// The refused initialize still writes one line, whose label gives the reason, and does not count
// as a drop. The event after it is counted and not written, hence one line in the file and one
// drop.
TEST(SimulatedAnalytics, ABadKeyIsRefusedAndLaterEventsDropped) {
  TempDir dir;
  {
    SimWorld w(quickSettings(), true, dir.path / "events.jsonl");
    levelAnalytics().initialize("k3y-SECRET", "ch");
    levelAnalytics().customEvent("replay", "2");
    EXPECT_EQ(w.services.levelAnalytics().dropped(), 1);
    EXPECT_FALSE(log::capturedContains("k3y-SECRET")) << "the key itself is not logged";
  }
  const auto lines = readLines(dir.path / "events.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(lines[0]).value("label", ""), "refused: bad key");
}

TEST(ServiceSlots, AbsentBackEndsServeBeforeAndAfterTheSimulatedOnes) {
  EXPECT_FALSE(host().callActivity("CreateGPCard", {1}).ok);
  EXPECT_FALSE(mediation().isRewardedVideoAvailable());
  std::string error;
  EXPECT_EQ(consentPlugin().construct(&error), nullptr);
  {
    SimWorld w;
    // Comparing addresses shows that the slot hands out the simulated object itself while its
    // world lives.
    EXPECT_EQ(&mediation(), &w.services.mediation());
    EXPECT_TRUE(host().callActivity("CreateGPCard", {1}).ok);
  }
  EXPECT_FALSE(host().callActivity("CreateGPCard", {1}).ok) << "the simulated host went with its world";
  int fails = 0;
  struct Owner {
    // This token is passed to connect along with the handler. The handler captures fails by
    // reference, and fails is declared first, so it outlives the token.
    std::shared_ptr<char> life = std::make_shared<char>();
  } owner;
  mediation().interstitialEvents.loadFailed.connect([&](const AdError&) { ++fails; }, owner.life);
  mediation().loadInterstitial();
  // No frame runs between the request and this check, so the absent back-end has to raise
  // loadFailed from within loadInterstitial.
  EXPECT_EQ(fails, 1) << "the absent mediation says it has nothing";
}

}  // namespace
