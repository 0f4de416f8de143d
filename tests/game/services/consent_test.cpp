// Consent: the region check once per installation, the popup and its choices, the stored
// texts, and the plugin's answer read at once and then every 3 s of game time.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "engine/sdk/system_browser.h"
#include "game/services/ad_config.h"
#include "tests/game/services/services_fixture.h"

namespace {

using namespace svctest;
using rf::ConsentAdmob;
using rf::ConsentUI;
using rf::Logw;

const char* kLocation = ConsentAdmob::kLocationKey;
const char* kChoice = ConsentAdmob::kChoiceKey;

ServiceSettings region(ConsentRegion r) {
  ServiceSettings s = quickSettings();
  s.consent.region = r;
  return s;
}

// One launch with the on-screen log, the popup and (on enable()) the consent holder.
struct ConsentLaunch : Launch {
  ConsentUI* popup = nullptr;
  GameObject* holder = nullptr;
  // Logw drops lines until it has started, so it is created first and given a frame. Otherwise the
  // first lines of the consent holder, which the tests compare word for word, would be lost.
  explicit ConsentLaunch(ServiceSettings s) : Launch(std::move(s)) {
    world.instantiate("Logw");
    popup = rf::CreateConsentPopup(world);
    frame();
  }
  // Each call makes a new holder and leaves an earlier one in place; the pointer follows the
  // newest. The frame lets the holder do its first check.
  void enable() {
    holder = world.instantiate("ConsentAdmob");
    frame();
  }
  // Looks at the parents as well, so a popup under a hidden parent counts as closed. closeShown
  // reads only the button's own flag.
  bool popupOpen() const { return popup->consentObj->activeInHierarchy(); }
  bool closeShown() const { return popup->closeObj->activeSelf(); }
};

TEST(Consent, OutsideTheAreaTheAnswerIsStoredAndNothingIsEverAsked) {
  StoreScope store;
  {
    ConsentLaunch w(region(ConsentRegion::Outside));
    w.enable();
    // The first read comes at once, before the plugin can have answered, hence "False". The exact
    // text also fixes the order of the steps.
    EXPECT_EQ(Logw::logstr, "No Where\r\nNo Where\r\nnew ok\r\nbConsentUpdated:False\r\n");
    EXPECT_EQ(w.services.consent().lastPublisherId(), "pub-1234");
    w.run(3.1f);  // the plugin answers after 1 s; the next read is at 3 s
    EXPECT_EQ(store.store->getString(kLocation, "absent"), "false");
    EXPECT_FALSE(w.popupOpen());
    EXPECT_EQ(
        Logw::logstr,
        "No Where\r\nNo Where\r\nnew ok\r\nbConsentUpdated:False\r\nbConsentUpdated:True\r\nisLocationInEea:False\r\n");
  }
  // The same store, but a region that would now answer the other way. The popup stays shut only
  // because the stored "false" is used and no new check begins.
  ConsentLaunch w(region(ConsentRegion::Inside));
  w.enable();
  EXPECT_EQ(Logw::logstr, "No Location In Eea\r\n");
  EXPECT_EQ(w.services.consent().checksStarted(), 0) << "the stored answer is kept for good";
  EXPECT_FALSE(w.popupOpen());
}

TEST(Consent, InsideTheAreaThePopupOpensWithoutItsCloseButtonAndStoresTheChoice) {
  struct Case {
    const char* button;
    // The stored text is the flag for non-personalised ad requests, so agreeing with "Yes" stores
    // "false" and "No" stores "true".
    const char* stored;
  } cases[] = {{"Yes", "false"}, {"No", "true"}};
  for (const Case& c : cases) {
    StoreScope store;
    ConsentLaunch w(region(ConsentRegion::Inside));
    w.enable();
    w.run(3.1f);
    ASSERT_TRUE(w.popupOpen()) << c.button;
    EXPECT_FALSE(w.closeShown());
    EXPECT_EQ(store.store->getString(kLocation, "absent"), "true");
    EXPECT_NE(Logw::logstr.find("isLocationInEea:True\r\nShowConsent\r\n"), std::string::npos) << Logw::logstr;
    // The button name is compared as a std::string, because == on two character pointers would
    // compare addresses and not text.
    w.tap(c.button == std::string("Yes") ? *w.popup->yesObj : *w.popup->noObj);
    EXPECT_FALSE(w.popupOpen()) << c.button;
    EXPECT_EQ(store.store->getString(kChoice, "absent"), c.stored) << c.button;
    EXPECT_NE(
        Logw::logstr.find(std::string("setIsShowNonPersonalizedAdRequests:") + (c.stored[0] == 't' ? "True" : "False")),
        std::string::npos);

    // The log text is static and keeps growing, so it is emptied to compare only the lines of the
    // next enabling.
    Logw::logstr.clear();
    w.enable();  // a later enabling: the choice is stored, nothing more is asked
    EXPECT_EQ(Logw::logstr, "Location In Eea\r\nLocation In Eea Set\r\n");
    EXPECT_FALSE(w.popupOpen());
  }
}

TEST(Consent, ClosingWithoutAChoiceAsksAgainAtTheNextEnabling) {
  StoreScope store;
  ConsentLaunch w(region(ConsentRegion::Inside));
  w.enable();
  w.run(3.1f);
  ASSERT_TRUE(w.popupOpen());
  // Opened by hand with both flags true, the popup has its close button, which the automatic
  // opening leaves hidden.
  w.popup->ShowConsent(true, true);
  EXPECT_TRUE(w.closeShown());
  w.tap(*w.popup->closeObj);
  EXPECT_FALSE(w.popupOpen());
  // Closing writes nothing, and it is the missing key that makes the next enabling ask again.
  EXPECT_FALSE(store.store->hasKey(kChoice));
  Logw::logstr.clear();
  w.enable();
  EXPECT_EQ(Logw::logstr, "Location In Eea\r\nLocation In Eea NO Set\r\n");
  EXPECT_TRUE(w.popupOpen());
  EXPECT_FALSE(w.closeShown());
}

TEST(Consent, AnyStoredTextButFalseCountsAsInsideTheArea) {
  struct Case {
    const char* stored;
    bool inside;
  } cases[] = {{"false", false}, {"true", true}, {"True", true}, {"FALSE", true}, {"", true}, {"0", true}};
  // The comparison is exact: "FALSE", "0" and an empty text all count as inside, so a doubtful
  // value leads to asking. The simulated region is Outside throughout, so an open popup can only
  // come from the stored text.
  for (const Case& c : cases) {
    StoreScope store;
    store.store->setString(kLocation, c.stored);
    ConsentLaunch w(region(ConsentRegion::Outside));
    w.enable();
    EXPECT_EQ(ConsentAdmob::isLocationInEea, c.inside) << '"' << c.stored << '"';
    EXPECT_EQ(w.popupOpen(), c.inside) << '"' << c.stored << '"';
    EXPECT_EQ(w.services.consent().checksStarted(), 0);
  }
}

TEST(Consent, ThePluginIsReadAtOnceThenEveryThreeSecondsOfGameTime) {
  StoreScope store;
  ConsentLaunch w(region(ConsentRegion::Never));
  w.enable();
  // Counts the reads by their log lines. Only unanswered reads print "False", which is enough here
  // because this region never answers.
  auto reads = [] {
    int n = 0;
    for (std::size_t at = Logw::logstr.find("bConsentUpdated:False"); at != std::string::npos;
         at = Logw::logstr.find("bConsentUpdated:False", at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(reads(), 1);
  w.run(2.9f);
  EXPECT_EQ(reads(), 1);
  w.run(0.2f);
  EXPECT_EQ(reads(), 2);
  w.world.time().timeScale = 0;
  w.run(10);
  EXPECT_EQ(reads(), 2) << "frozen game time: no reads";
  w.world.time().timeScale = 1;
  // Game time stood at 3.1 s through the freeze and now reaches 9.2 s, passing the reads due at 6
  // s and 9 s: two more, four in all.
  w.run(6.1f);
  EXPECT_EQ(reads(), 4);
  EXPECT_FALSE(store.store->hasKey(kLocation)) << "no answer, nothing stored";
  w.world.destroy(w.holder);
  w.run(6.1f);
  EXPECT_EQ(reads(), 4) << "the routine lives as long as its holder";
}

TEST(Consent, AMissingPluginIsDroppedAndTriedAgainAtTheNextEnabling) {
  StoreScope store;
  ConsentLaunch w(region(ConsentRegion::Outside));
  w.services.consent().setAvailable(false);
  w.enable();
  EXPECT_EQ(Logw::logstr, "No Where\r\nNo Where\r\n");
  // After a failed start nothing polls, so this holder will not try again by itself; the retry
  // below comes from a new one.
  EXPECT_FALSE(w.holder->getComponent<ConsentAdmob>()->polling());
  w.services.consent().setAvailable(true);
  w.enable();
  EXPECT_EQ(w.services.consent().checksStarted(), 1);
  w.run(3.1f);
  EXPECT_EQ(store.store->getString(kLocation, "absent"), "false");
}

TEST(Consent, AboutOpensThePrivacyPolicyAndThePopupStays) {
  StoreScope store;
  TempDir dir;
  const auto record = dir.path / "opened.txt";
  const auto script = dir.path / "browser";
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" << record.string() << ".part'; mv '"
                        << record.string() << ".part' '" << record.string() << "'\n";
  ::chmod(script.c_str(), 0755);
  // This setting belongs to the process and not to the world, so the test puts the usual program
  // back at its end.
  eng::sdk::setBrowserProgram(script.string());
  ConsentLaunch w(region(ConsentRegion::Inside));
  w.enable();
  w.run(3.1f);
  ASSERT_TRUE(w.popupOpen());
  w.tap(*w.popup->aboutObj);
  EXPECT_TRUE(w.popupOpen());
  // The browser is a separate process, so the wait is in real time: up to 500 times 10 ms, or 5 s,
  // before the comparison fails.
  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(readLines(record), (std::vector<std::string>{"https://ringfall.example/privacy"}));

  // An address with a scheme that is not for web pages must be refused before any program starts.
  rf::AdConfig::privacyPolicyUrl = "javascript:alert(1)";
  std::filesystem::remove(record);
  w.popup->ConsentAbout();
  EXPECT_TRUE(log::capturedContains("browser: refused"));
  eng::sdk::setBrowserProgram("xdg-open");
}

}  // namespace
