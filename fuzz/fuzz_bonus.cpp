// The host's bonus text ("GetBouns"): a number in text from the phone's host activity.
#include <cmath>

#include "fuzz/fuzz_support.h"
#include "game/services/ads_control.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto v = rf::AdsControl::ParseBonus(fuzz::Text(data, size));
  if (v && !std::isfinite(*v)) __builtin_trap();
  return 0;
}
