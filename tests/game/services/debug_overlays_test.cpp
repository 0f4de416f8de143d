// The debug overlays and the inactive ad front: the on-screen log, the test buttons and
// their forwarders, and the pause lines.
#include <gtest/gtest.h>

#include "game/services/ad_facade.h"
#include "game/services/debug_test_buttons.h"
#include "game/services/hide_game_object.h"
#include "tests/game/services/services_fixture.h"

namespace {

using namespace svctest;
using rf::Logw;

TEST(Logw, DropsLinesUntilALogwStartsThenEndsEachWithCrLf) {
  StoreScope store;
  Launch w;
  Logw::Log("too early");
  EXPECT_EQ(Logw::logstr, "");
  // Creating the object is not enough. Lines are accepted only once it has started, which happens
  // in its first frame.
  w.world.instantiate("Logw");
  Logw::Log("still early: not started before its first frame");
  w.frame();
  Logw::Log("one");
  Logw::Log("two");
  EXPECT_EQ(Logw::logstr, "one\r\ntwo\r\n");
  // The first call fixes the area for good, so the window size set below no longer changes it.
  const eng::ui::Rect area = Logw::LogArea();
  EXPECT_EQ(area.min, glm::vec2(0, 0));
  w.world.input().setWindowSize({100, 100});
  EXPECT_EQ(Logw::LogArea().max, area.max) << "the area is taken once, on first use";
}

TEST(Logw, ShowsTheTextOnAFullScreenLabel) {
  StoreScope store;
  Launch w;
  GameObject* logw = w.world.instantiate("Logw");
  w.frame();
  Logw::Log("first");
  Logw::Log("second");
  w.frame();
  auto* text = logw->getComponentInChildren<eng::ui::Text>();
  ASSERT_NE(text, nullptr);
  // The stored text ends its lines with CR LF, while the label gets plain line feeds.
  EXPECT_EQ(text->text(), "first\nsecond\n");
  const eng::ui::Rect r = w.ui.screenRectOf(text->gameObject());
  EXPECT_EQ(r.min, glm::vec2(0, 0));
  EXPECT_EQ(r.max, glm::vec2(1080, 1920));
}

struct DebugPanel : Launch {
  rf::Test* buttons;
  // The frame starts Logw, so the empty log checked after the first click really means that
  // nothing was written.
  DebugPanel() {
    world.instantiate("Logw");
    buttons = world.createObject("TestPanel").addComponent<rf::Test>();
    frame();
  }
};

TEST(DebugButtons, InterstitialButtonLogsItsCompletionAtOnceThroughAdmobAds) {
  StoreScope store;
  DebugPanel w;
  w.buttons->Click1();
  EXPECT_EQ(Logw::logstr, "") << "no AdmobAds object: nothing happens";
  w.world.createObject("AdmobAds").addComponent<rf::AdmobAds>();
  w.buttons->Click1();
  // The completion is logged inside the click, with no ad shown in between. Whatever hangs on it
  // runs at once, and the mediation never shows anything.
  EXPECT_EQ(Logw::logstr, "LoadGame\r\n");
  w.buttons->Click1();
  EXPECT_EQ(Logw::logstr, "LoadGame\r\nLoadGame\r\n");
  w.buttons->Click0();
  w.buttons->Click2();
  w.buttons->Click3();
  EXPECT_EQ(Logw::logstr, "LoadGame\r\nLoadGame\r\n") << "the other buttons show nothing";
  EXPECT_EQ(w.ads().showing(), SimulatedMediation::Showing::None);
  EXPECT_FALSE(rf::AdmobAds::Instance->HasRewardVideo());
}

TEST(AdmobAds, OneInstanceThatSurvivesLoadsAndLogsPauses) {
  StoreScope store;
  DebugPanel w;
  // Every load makes another AdmobAds, so the second load puts a duplicate beside the survivor of
  // the first.
  w.world.registerScene("Level", [](World& world) { world.createObject("AdmobAds").addComponent<rf::AdmobAds>(); });
  w.world.loadSceneNow("Level");
  rf::AdmobAds* first = rf::AdmobAds::Instance;
  ASSERT_NE(first, nullptr);
  w.world.loadSceneNow("Level");
  // Gives the duplicate a frame in which to go. Its absence also matters below, where two live
  // objects would write each pause line twice.
  w.frame();
  EXPECT_EQ(rf::AdmobAds::Instance, first);
  EXPECT_EQ(rf::AdmobAds::jo, nullptr) << "no host object fills the slot on desktop";
  w.world.holdPause(eng::PauseHolder::Focus, true);
  w.world.holdPause(eng::PauseHolder::Focus, false);
  EXPECT_EQ(Logw::logstr, "OnApplicationPause_True\r\nOnApplicationPause_False\r\n");
}

TEST(HideGameObject, RegistersItselfAsTheInstance) {
  Launch w;
  auto* marker = w.world.createObject("Marker").addComponent<rf::HideGameObject>();
  EXPECT_EQ(rf::HideGameObject::Instance, marker);
  // Destroying the object must clear the static pointer, or later code would reach a dead object
  // through it.
  w.world.destroyAll();
  EXPECT_EQ(rf::HideGameObject::Instance, nullptr);
}

}  // namespace
