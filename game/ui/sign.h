// The daily sign-in popup: seven sign-ins in a row, one per day button, paying 50..200 coins;
// one is due when more than 24 hours (local wall-clock time) have passed since the last.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace rf {

// A local date and time, as the sign-in stores it.
struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

  // Seconds since 1970-01-01 00:00:00 on the wall clock (no time zone, no daylight saving).
  long long WallSeconds() const;
  // A real date: month 1..12, a day the month has, hour 0..23, minute and second 0..59,
  // year 1..9999.
  bool Valid() const;
  std::string ToString() const;  // "2024-05-20 20:00:00"
};

class Sign : public eng::Component {
 public:
  static constexpr int kDays = 7;
  static constexpr std::array<int, kDays> kRewards{50, 60, 70, 80, 90, 100, 200};
  static constexpr long long kDaySeconds = 24LL * 60 * 60;

  const std::string signNumKey = "SIGNNUM";
  const std::string yearKey = "Year_STR";
  const std::string monthKey = "Month_STR";
  const std::string dayKey = "Day_STR";
  const std::string hourKey = "Hour_STR";
  const std::string minuteKey = "Minute_STR";
  const std::string secondKey = "Second_STR";

  int signedDays = 0;
  LocalDateTime lastSign;
  bool canSign = false;
  std::array<eng::ui::Button*, kDays> btnSigns{};
  eng::ui::Button* btnClose = nullptr;
  std::array<eng::GameObject*, kDays> geted{};

  // "Now" in local time; tests replace it. Default: the system clock.
  static std::function<LocalDateTime()> Now;
  static LocalDateTime SystemNow();
  static void ResetClock() { Now = SystemNow; }

  // The message shown for a day's reward ("+50").
  static std::string RewardMessage(int day) { return "+" + std::to_string(kRewards[static_cast<std::size_t>(day)]); }

  void start() override;
  void onReuse() override {
    signedDays = 0;
    lastSign = {};
    canSign = false;
  }
  void UpdatePanel();
  void OnBtnSign(int day);

  // The last sign-in moment from the six date keys, with the defaults for absent keys (the
  // 13th of the current month at 00:00:01); a stored moment that is no real date counts as
  // absent (logged). `stored`, when given, says whether the moment came from the keys.
  LocalDateTime LoadLastSign(const LocalDateTime& now, bool* stored = nullptr) const;
  // "SIGNNUM" (default 0), held to 0..7 (logged when out of range).
  int LoadSignedDays() const;

 private:
  void StoreLastSign(const LocalDateTime& moment);
  void Close();
};

}  // namespace rf
