// What every fuzz target shares: the input as text, a quiet log, and the game's JSON reading
// (the same parse the loaders use, so the parser's own limits are fuzzed too).
#pragma once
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

inline std::optional<nlohmann::json> Json(const std::uint8_t* data, std::size_t size, const char* file) {
  std::string error;
  auto doc = eng::resources::parseJson(Text(data, size), file, &error);
  // A refused document must say where and why.
  if (!doc && error.rfind(file, 0) != 0) __builtin_trap();
  return doc;
}

// A loader that refuses a document must name the file in its message.
inline void CheckRefusal(bool ok, const std::string& error, const char* file) {
  if (!ok && error.rfind(file, 0) != 0) __builtin_trap();
}

}  // namespace fuzz
