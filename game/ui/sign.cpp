// Sign: the stored sign-in moment and count, the due test and the day buttons.
#include "game/ui/sign.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

#include "engine/core/log.h"
#include "engine/storage/store.h"
#include "engine/tween/tween.h"
#include "game/data/player_data.h"
#include "game/data/prefs_util.h"
#include "game/play/global.h"
#include "game/ui/game_view.h"

namespace rf {

namespace {

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leapYear(y) ? 29 : days[m - 1];
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
long long daysFromCivil(int y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

long long LocalDateTime::WallSeconds() const {
  return daysFromCivil(year, month, day) * 86400LL + hour * 3600LL + minute * 60LL + second;
}

bool LocalDateTime::Valid() const {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
  if (day < 1 || day > daysInMonth(year, month)) return false;
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

std::string LocalDateTime::ToString() const {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return buf;
}

std::function<LocalDateTime()> Sign::Now = Sign::SystemNow;

LocalDateTime Sign::SystemNow() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
#if defined(_WIN32)
  localtime_s(&tm, &t);
#else
  localtime_r(&t, &tm);
#endif
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59)};
}

LocalDateTime Sign::LoadLastSign(const LocalDateTime& now, bool* storedOut) const {
  if (storedOut) *storedOut = false;
  const LocalDateTime absent{now.year, now.month, 13, 0, 0, 1};
  // A field that is no whole number leaves no moment to trust: the whole date reads as absent.
  bool whole = true;
  const auto field = [&](const std::string& key, int absentValue) {
    const std::optional<int> v = PrefsUtil::GetWholeInt(key, absentValue, "no last sign-in");
    whole = whole && v.has_value();
    return v.value_or(absentValue);
  };
  const LocalDateTime stored{field(yearKey, absent.year),     field(monthKey, absent.month),
                             field(dayKey, absent.day),       field(hourKey, absent.hour),
                             field(minuteKey, absent.minute), field(secondKey, absent.second)};
  if (!whole) return absent;
  if (stored.Valid()) {
    if (storedOut) {
      eng::KeyValueStore& kv = eng::store();
      *storedOut = kv.hasKey(yearKey) || kv.hasKey(monthKey) || kv.hasKey(dayKey) || kv.hasKey(hourKey) ||
                   kv.hasKey(minuteKey) || kv.hasKey(secondKey);
    }
    return stored;
  }
  char buf[160];
  std::snprintf(buf, sizeof buf,
                "sign-in: stored last sign-in %d-%d-%d %d:%d:%d (keys %s..%s) is no valid date; treated as absent",
                stored.year, stored.month, stored.day, stored.hour, stored.minute, stored.second, yearKey.c_str(),
                secondKey.c_str());
  eng::log::warn(buf);
  return absent;
}

int Sign::LoadSignedDays() const { return PrefsUtil::GetInt(signNumKey, 0, 0, kDays); }

void Sign::start() {
  const LocalDateTime now = Now();
  bool stored = false;
  lastSign = LoadLastSign(now, &stored);
  signedDays = LoadSignedDays();
  if (stored && lastSign.WallSeconds() > now.WallSeconds()) {
    // The clock went back since that sign-in (set by hand after a far-off date, a trip west):
    // the day's wait starts again now rather than lasting until that moment comes round.
    eng::log::warn("sign-in: the last sign-in, " + lastSign.ToString() + ", lies ahead of the clock, " +
                   now.ToString() + "; the next one is a day from now");
    StoreLastSign(now);
  }
  for (int i = 0; i < kDays; ++i)
    if (eng::ui::Button* b = btnSigns[static_cast<std::size_t>(i)]) b->onClick.add([this, i] { OnBtnSign(i); });
  if (btnClose) btnClose->onClick.add([this] { Close(); });
  UpdatePanel();
}

void Sign::UpdatePanel() {
  const long long elapsed = Now().WallSeconds() - lastSign.WallSeconds();
  if (elapsed > kDaySeconds && signedDays < kDays) {
    canSign = true;
    for (int i = 0; i < kDays; ++i)
      if (eng::ui::Button* b = btnSigns[static_cast<std::size_t>(i)]) b->setInteractable(i == signedDays);
    // The day to press breathes a little, so it stands out from the rest.
    if (eng::ui::Button* due = btnSigns[static_cast<std::size_t>(signedDays)])
      eng::tween::scaleTo(due->transform(), 1.06f, 0.55f).ease(eng::Ease::InOutSine).loopPingPong();
    for (eng::GameObject* g : geted)
      if (g) g->setActive(false);
    for (int i = 0; i < signedDays; ++i)
      if (eng::GameObject* g = geted[static_cast<std::size_t>(i)]) g->setActive(true);
    return;
  }
  canSign = false;
  Global::canShowSign = false;
  Close();
}

void Sign::OnBtnSign(int day) {
  if (!canSign) return;
  GameView* view = gameObject().getComponentInParent<GameView>();  // the HUD it is a popup of
  if (day == signedDays && day >= 0 && day < kDays) {
    PlayerData::Instance().AddCoins(kRewards[static_cast<std::size_t>(day)]);
    if (view) view->ShowMessage(RewardMessage(day), false);
  }
  signedDays += 1;
  PrefsUtil::SetInt(signNumKey, signedDays);
  StoreLastSign(Now());
  eng::store().settle();  // the reward and the day it was taken, together
  UpdatePanel();
  if (view) view->UpdateCoins(PlayerData::Instance().GetCoins());
}

void Sign::StoreLastSign(const LocalDateTime& moment) {
  lastSign = moment;
  PrefsUtil::SetInt(yearKey, moment.year);
  PrefsUtil::SetInt(monthKey, moment.month);
  PrefsUtil::SetInt(dayKey, moment.day);
  PrefsUtil::SetInt(hourKey, moment.hour);
  PrefsUtil::SetInt(minuteKey, moment.minute);
  PrefsUtil::SetInt(secondKey, moment.second);
}

// Hidden, not destroyed: the popup is part of the HUD the next level takes up again.
void Sign::Close() { gameObject().setActive(false); }

}  // namespace rf
