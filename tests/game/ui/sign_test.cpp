// The daily sign-in: the default last sign-in (13th, 00:00:01), the strict 24-hour rule on
// the wall clock, the seven rewards, the closed calendar after seven, and damaged keys.
#include <gtest/gtest.h>

#include "tests/game/ui/hud_fixture.h"

namespace {

using namespace hudtest;
using rf::LocalDateTime;
using rf::Sign;

// Drives the sign-in popup with a faked clock and stored preferences. A test sets `now`, may store
// a count and a last moment, then calls open(), which starts a level and fetches `sign`; by then
// the popup has decided whether it shows. Taps go through the HUD, and the results are read from
// the popup, the coin balance and the store. Preferences and clock must therefore be set before
// open(), and a test can call open() again to play a later level start.
class SignTest : public HudTest {
 protected:
  LocalDateTime now{2024, 5, 20, 12, 0, 0};
  Sign* sign = nullptr;

  // A level start with the sign-in allowed.
  void open() {
    // The hook reads the member at each call, so assigning `now` later moves the game's clock.
    rf::Sign::Now = [this] { return now; };
    // Signing in, or finding nothing due, clears this flag, so a second level start in one test
    // needs it raised again.
    rf::Global::canShowSign = true;
    if (!app) {
      launch();
    } else {
      // Later calls reload the level in the running app, so stored keys and balance carry over
      // from one sign-in day to the next.
      world().loadScene("Level");
      frames(2);
    }
    // Fetched anew after each start, since the reload may have replaced the component; null when
    // the view has no sign-in object.
    sign = view->m_Sign ? view->m_Sign->getComponent<Sign>() : nullptr;
  }
  bool isOpen() { return view->IsOpen(Screen::SignIn); }
  void storeLast(const LocalDateTime& t) {
    rf::PrefsUtil::SetInt("Year_STR", t.year);
    rf::PrefsUtil::SetInt("Month_STR", t.month);
    rf::PrefsUtil::SetInt("Day_STR", t.day);
    rf::PrefsUtil::SetInt("Hour_STR", t.hour);
    rf::PrefsUtil::SetInt("Minute_STR", t.minute);
    rf::PrefsUtil::SetInt("Second_STR", t.second);
  }
  // A missing key reads as -1, which no real date field holds, so an incomplete moment cannot
  // compare equal to `now`.
  LocalDateTime storedLast() {
    return {rf::PrefsUtil::GetInt("Year_STR", -1),   rf::PrefsUtil::GetInt("Month_STR", -1),
            rf::PrefsUtil::GetInt("Day_STR", -1),    rf::PrefsUtil::GetInt("Hour_STR", -1),
            rf::PrefsUtil::GetInt("Minute_STR", -1), rf::PrefsUtil::GetInt("Second_STR", -1)};
  }
};

TEST_F(SignTest, OnTheTenthTheDefaultLastSignInLiesAheadAndThePopupClosesAtOnce) {
  // The default last sign-in is the 13th of the clock's own month, here 13 May 00:00:01, more than
  // three days ahead of this moment.
  now = {2024, 5, 10, 9, 30, 0};
  open();
  EXPECT_FALSE(isOpen());
  EXPECT_FALSE(rf::Global::canShowSign);
  EXPECT_FALSE(eng::store().hasKey("SIGNNUM"));
  // Unlike a stored moment ahead of the clock, the default is not replaced by the current time.
  EXPECT_FALSE(eng::store().hasKey("Day_STR")) << "nothing stored before the first sign-in";
}

TEST_F(SignTest, OnTheTwentiethDayOneIsDueAndPaysFiftyCoins) {
  rf::PrefsUtil::SetInt("STR_COINS", 10);
  // From 13 May 00:00:01 to here is over seven days, and with no count stored the first day is the
  // one due.
  now = {2024, 5, 20, 8, 15, 42};
  open();
  ASSERT_TRUE(isOpen());
  EXPECT_TRUE(sign->canSign);
  for (int d = 0; d < Sign::kDays; ++d) {
    EXPECT_EQ(sign->btnSigns[d]->interactable(), d == 0) << d;
    EXPECT_FALSE(sign->geted[d]->activeSelf()) << d;
    EXPECT_EQ(view->PixelOf(Control::SignDay, d).has_value(), d == 0) << d;
  }
  view->Init(10, 0, 0, 1, true);
  // The tap passes -1 instead of a day index, and the reward paid is still that of the due day: 10
  // + 50 = 60.
  ASSERT_TRUE(tap(Control::SignDay, -1));
  EXPECT_EQ(rf::PlayerData::Instance().GetCoins(), 60);
  EXPECT_EQ(view->txtCoins->text(), "60");
  EXPECT_EQ(rf::PrefsUtil::GetInt("SIGNNUM", -1), 1);
  const LocalDateTime stored = storedLast();
  EXPECT_EQ(stored.ToString(), now.ToString());
  EXPECT_FALSE(isOpen()) << "signed: nothing more is due today";
  EXPECT_FALSE(rf::Global::canShowSign);
  EXPECT_EQ(activeUnderHud("Message"), 0) << "the reward message is not forced through a hidden HUD";
}

TEST_F(SignTest, TheRewardMessageShowsWhenTheHudShowsUnforcedMessages) {
  // Set before the level starts; the test above signs in without this and finds no message.
  hideUIInGame = false;
  open();
  ASSERT_TRUE(tap(Control::SignDay, 0));
  ASSERT_EQ(activeUnderHud("Message"), 1);
  // The message is looked up as the last child of the view, so it has to be the newest object
  // added there.
  EXPECT_EQ(view->transform().children().back()->find("Text")->gameObject().getComponent<eng::ui::Text>()->text(),
            "+50");
}

struct DueCase {
  const char* name;
  LocalDateTime last, now;
  bool due;
};

class SignDueTest : public SignTest, public ::testing::WithParamInterface<DueCase> {};

TEST_P(SignDueTest, ASignInIsDueOnlyMoreThanTwentyFourHoursLater) {
  const DueCase c = GetParam();
  // Two days signed means index 2 is next: days 0 and 1 carry the received mark, and only the
  // clock decides whether the popup opens.
  rf::PrefsUtil::SetInt("SIGNNUM", 2);
  storeLast(c.last);
  now = c.now;
  open();
  EXPECT_EQ(isOpen(), c.due) << c.last.ToString() << " -> " << c.now.ToString();
  if (c.due) {
    EXPECT_TRUE(sign->btnSigns[2]->interactable());
    EXPECT_TRUE(sign->geted[0]->activeSelf());
    EXPECT_TRUE(sign->geted[1]->activeSelf());
    EXPECT_FALSE(sign->geted[2]->activeSelf());
  }
}

// The limit is strict: 20:00:00 to 20:00:00 the next day is exactly 24 hours and not due, one
// second more is. The leap day case spans 47 hours because 29 February lies between; a calendar
// without that day would make it 23 and not due.
INSTANTIATE_TEST_SUITE_P(
    WallClock, SignDueTest,
    ::testing::Values(DueCase{"aSecondShortOfADay", {2024, 5, 6, 20, 0, 0}, {2024, 5, 7, 19, 59, 59}, false},
                      DueCase{"exactlyADay", {2024, 5, 6, 20, 0, 0}, {2024, 5, 7, 20, 0, 0}, false},
                      DueCase{"aSecondPastADay", {2024, 5, 6, 20, 0, 0}, {2024, 5, 7, 20, 0, 1}, true},
                      DueCase{"pastADayAcrossAMonthEnd", {2024, 1, 31, 20, 0, 0}, {2024, 2, 1, 20, 0, 1}, true},
                      DueCase{"exactlyADayAcrossTheYearEnd", {2023, 12, 31, 23, 0, 0}, {2024, 1, 1, 23, 0, 0}, false},
                      DueCase{"acrossALeapDay", {2024, 2, 28, 12, 0, 0}, {2024, 3, 1, 11, 0, 0}, true},
                      DueCase{"clockSetBack", {2024, 5, 20, 12, 0, 0}, {2024, 5, 1, 12, 0, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A sign-in stored ahead of the clock (the clock went back since: set right after a far-off
// date, or a trip a few zones west) is not due now, and the next one comes a day after the game
// saw the clock go back, not when the clock reaches that moment again.
TEST_F(SignTest, ALastSignInAheadOfTheClockWaitsADayFromNowNotUntilItsMoment) {
  struct Case {
    const char* name;
    LocalDateTime last;
  } cases[] = {{"a far-off year", {2099, 1, 1, 9, 0, 0}}, {"three hours ahead", {2024, 5, 1, 15, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the second cannot pass on the log line of the first.
    eng::log::clearCapture();
    rf::PrefsUtil::SetInt("SIGNNUM", 2);
    storeLast(c.last);
    now = {2024, 5, 1, 12, 0, 0};
    open();
    EXPECT_FALSE(isOpen());
    // Opening the level already rewrites the stored moment to the current time, without a sign-in;
    // the day's wait counts from here.
    EXPECT_EQ(storedLast().ToString(), now.ToString());
    EXPECT_TRUE(eng::log::capturedContains("lies ahead of the clock"));
    now = {2024, 5, 2, 12, 0, 0};
    open();
    EXPECT_FALSE(isOpen()) << "a day to the second is not more than a day";
    // Had the stored 15:00 of 1 May been kept, only 21 hours and one second would have passed and
    // nothing would be due.
    now = {2024, 5, 2, 12, 0, 1};
    open();
    ASSERT_TRUE(isOpen());
    EXPECT_TRUE(sign->btnSigns[2]->interactable());
    ASSERT_TRUE(tap(Control::SignClose));
  }
}

TEST_F(SignTest, SevenDaysInARowPayTheWholeTableThenTheCalendarStaysClosed) {
  int expected = 0;
  for (int d = 0; d < Sign::kDays; ++d) {
    now = {2024, 6, 20 + d, 21, d, 0};  // a minute more than a day after the last
    open();
    ASSERT_TRUE(isOpen()) << "day " << d;
    for (int k = 0; k < d; ++k) EXPECT_TRUE(sign->geted[k]->activeSelf());
    ASSERT_TRUE(tap(Control::SignDay, d));
    expected += Sign::kRewards[d];
    EXPECT_EQ(rf::PlayerData::Instance().GetCoins(), expected);
  }
  // The loop adds up the same table the game pays from, so it would follow any change there; this
  // fixed total pins the table itself.
  EXPECT_EQ(expected, 650);
  EXPECT_EQ(rf::PrefsUtil::GetInt("SIGNNUM", -1), 7);
  // The last sign-in was on 26 June at 21:06, more than four days earlier, so only the full count
  // can keep the popup closed.
  now = {2024, 7, 1, 12, 0, 0};
  open();
  EXPECT_FALSE(isOpen());
  EXPECT_FALSE(rf::Global::canShowSign);
}

TEST_F(SignTest, MissedDaysDoNotResetTheSeries) {
  rf::PrefsUtil::SetInt("SIGNNUM", 3);
  // The gap to 9 April is 98 days, yet the fourth day is due and pays 80, not the first with its
  // 50.
  storeLast({2024, 1, 2, 10, 0, 0});
  now = {2024, 4, 9, 10, 0, 0};
  open();
  ASSERT_TRUE(isOpen());
  EXPECT_TRUE(sign->btnSigns[3]->interactable());
  ASSERT_TRUE(tap(Control::SignDay, 3));
  EXPECT_EQ(rf::PlayerData::Instance().GetCoins(), 80);
}

struct BadDateCase {
  const char* key;
  int value;
};

class SignBadDateTest : public SignTest, public ::testing::WithParamInterface<BadDateCase> {};

TEST_P(SignBadDateTest, AStoredMomentThatIsNoDateCountsAsAbsent) {
  const BadDateCase c = GetParam();
  // A last sign-in an hour ago, damaged in one field: were it read as it stands, nothing
  // would be due; read as absent it is the 13th, and on the 20th a sign-in is due.
  storeLast({2024, 2, 20, 11, 0, 0});
  // Must follow storeLast(), which would otherwise overwrite the damaged field with a good one.
  rf::PrefsUtil::SetInt(c.key, c.value);
  now = {2024, 2, 20, 12, 0, 0};
  open();
  EXPECT_TRUE(isOpen()) << c.key << " = " << c.value;
  EXPECT_EQ(sign->lastSign.ToString(), "2024-02-13 00:00:01");
  EXPECT_TRUE(eng::log::capturedContains("is no valid date")) << c.key;
}

// The day is judged against its month: 30 fails because February 2024 has 29 days. The other
// values lie just or well outside the range of their field.
INSTANTIATE_TEST_SUITE_P(Keys, SignBadDateTest,
                         ::testing::Values(BadDateCase{"Month_STR", 13}, BadDateCase{"Month_STR", 0},
                                           BadDateCase{"Day_STR", 0}, BadDateCase{"Day_STR", 30},
                                           BadDateCase{"Hour_STR", 25}, BadDateCase{"Hour_STR", -1},
                                           BadDateCase{"Minute_STR", 60}, BadDateCase{"Second_STR", 99},
                                           BadDateCase{"Year_STR", 0}),
                         [](const auto& info) {
                           const int v = info.param.value;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so -1 is spelled Minus1.
                           return std::string(info.param.key) + (v < 0 ? "Minus" : "") + std::to_string(v < 0 ? -v : v);
                         });

TEST_F(SignTest, AStoredFieldThatIsNoWholeNumberLeavesTheWholeMomentAbsent) {
  for (const char* key : {"Year_STR", "Day_STR", "Second_STR"}) {
    eng::log::clearCapture();
    // Read field by field, the text would leave a mixed date an hour ago, with nothing due.
    storeLast({2024, 2, 20, 11, 0, 0});
    // The digits alone would make a number; it is the text type of the stored value that
    // disqualifies it. The next pass stores all six fields again, which undoes this.
    eng::store().setString(key, "11");
    now = {2024, 2, 20, 12, 0, 0};
    open();
    EXPECT_TRUE(isOpen()) << key;
    EXPECT_EQ(sign->lastSign.ToString(), "2024-02-13 00:00:01") << key;
    EXPECT_TRUE(eng::log::capturedContains(std::string("prefs: stored ") + key + " is not a whole number")) << key;
  }
}

TEST_F(SignTest, ADamagedMomentOnTheTenthStillLeavesNothingDue) {
  // The damaged moment falls back to 13 February, which is still ahead on the 10th, so the
  // fallback does not by itself grant a sign-in.
  rf::PrefsUtil::SetInt("Month_STR", 13);
  now = {2024, 2, 10, 12, 0, 0};
  open();
  EXPECT_FALSE(isOpen());
}

// `dueDay` is compared only when the popup is expected to open; the closed cases carry a 0 that is
// not read.
struct CountCase {
  int stored;
  bool open;
  int dueDay;
};

class SignCountTest : public SignTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(SignCountTest, ACountOutsideZeroToSevenIsHeldToTheNearestEnd) {
  const CountCase c = GetParam();
  rf::PrefsUtil::SetInt("SIGNNUM", c.stored);
  // The clock stays at the fixture's 20 May, a week past the default last sign-in, so the count
  // alone decides.
  open();
  EXPECT_EQ(isOpen(), c.open);
  if (c.open) {
    EXPECT_EQ(sign->signedDays, c.dueDay);
    EXPECT_TRUE(sign->btnSigns[c.dueDay]->interactable());
  }
  // The log line is expected exactly when the count had to be changed: for -3, 9 and 1000, but not
  // for 0, 6 or 7.
  EXPECT_EQ(eng::log::capturedContains("SIGNNUM = " + std::to_string(c.stored)), c.stored < 0 || c.stored > 7);
}

INSTANTIATE_TEST_SUITE_P(Counts, SignCountTest,
                         ::testing::Values(CountCase{-3, true, 0}, CountCase{0, true, 0}, CountCase{6, true, 6},
                                           CountCase{7, false, 0}, CountCase{9, false, 0}, CountCase{1000, false, 0}),
                         [](const auto& info) {
                           const int v = info.param.stored;
                           return std::string("stored") + (v < 0 ? "Minus" : "") + std::to_string(v < 0 ? -v : v);
                         });

TEST_F(SignTest, CloseShutsThePopupAndLeavesTheSignInForLater) {
  open();
  ASSERT_TRUE(tap(Control::SignClose));
  EXPECT_FALSE(isOpen());
  EXPECT_FALSE(eng::store().hasKey("SIGNNUM"));
  EXPECT_EQ(rf::PlayerData::Instance().GetCoins(), 0);
}

}  // namespace
