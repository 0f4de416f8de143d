// What a call to the phone's side gives back: success, or the error the bridge raised there.
// Errors never travel as exceptions; callers that do not care simply drop the result.
#pragma once
#include <string>
#include <utility>
#include <variant>

namespace eng::sdk {

// A boxed argument of a call by method name.
using BridgeValue = std::variant<bool, int, double, std::string>;

struct CallResult {
  bool ok = true;
  std::string error;  // set when !ok: what the other side raised

  static CallResult success() { return {}; }
  static CallResult failure(std::string why) { return {false, std::move(why)}; }
  explicit operator bool() const { return ok; }
};

// A value read from the phone's side, or the error raised while reading it.
template <class T>
struct Read {
  T value{};
  bool ok = true;
  std::string error;

  static Read of(T v) { return {std::move(v), true, {}}; }
  static Read failure(std::string why) { return {T{}, false, std::move(why)}; }
};

// Text form of an argument for diagnostic lines.
std::string describe(const BridgeValue& v);

}  // namespace eng::sdk
