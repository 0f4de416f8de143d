// What every fuzz target shares: the input as text, a quiet log, and the game's JSON reading
// (the same parse the loaders use, so the parser's own limits are fuzzed too).
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace fuzz {

inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Warnings are the expected answer to most inputs: only errors reach standard error.
inline void QuietLog() { eng::log::setStderrLevel(eng::LogLevel::Error); }

// Equal as values and as kinds (the parser's own == holds 1, 1u and 1.0 for one number).
inline bool Same(const nlohmann::json& a, const nlohmann::json& b) {
  using value_t = nlohmann::json::value_t;
  if (a.type() != b.type()) return false;
  if (a.type() == value_t::object) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
      if (i.key() != j.key() || !Same(*i, *j)) return false;
    return true;
  }
  if (a.type() == value_t::array) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!Same(a[i], b[i])) return false;
    return true;
  }
  if (a.type() == value_t::number_float)
    return a.get<double>() == b.get<double>() && std::signbit(a.get<double>()) == std::signbit(b.get<double>());
  return a == b;
}

inline std::optional<nlohmann::json> Json(const std::uint8_t* data, std::size_t size, const char* file) {
  const std::string text = Text(data, size);
  std::string error;
  auto doc = eng::resources::parseJson(text, file, &error);
  // A refused document must say where and why.
  if (!doc && error.rfind(file, 0) != 0) __builtin_trap();
  // What the quick reading takes, the full parser must read to the same value.
  if (auto quick = eng::resources::parsePlainJson(text)) {
    const auto full = nlohmann::json::parse(text, nullptr, false);
    if (full.is_discarded() || !Same(*quick, full)) __builtin_trap();
  }
  return doc;
}

// A loader that refuses a document must name the file in its message.
inline void CheckRefusal(bool ok, const std::string& error, const char* file) {
  if (!ok && error.rfind(file, 0) != 0) __builtin_trap();
}

}  // namespace fuzz
