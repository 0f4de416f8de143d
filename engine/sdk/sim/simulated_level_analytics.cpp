// The simulated level-analytics SDK.
#include "engine/sdk/sim/simulated_level_analytics.h"

#include "engine/core/log.h"
#include "engine/sdk/settings_file.h"

namespace eng::sdk::sim {

// Passes level progress and custom events to the journal, but only after initialize has taken a
// well-formed key. accept is the gate for every event: before that point it counts the event,
// warns and stops it. The log switch can be set at any time and adds a log line to each accepted
// event. The text is built in the shared line_, so it must be used before logLine runs again.
void SimulatedLevelAnalytics::initialize(const std::string& appKey, const std::string& channel) {
  if (!isHexKey(appKey, 24)) {
    log::warn("level_analytics: init refused: the application key must be 24 hexadecimal digits; it has " +
              std::to_string(appKey.size()) + " characters");
    journal_.write(kName, "init", {{"id", channel}, {"label", "refused: bad key"}});
    return;
  }
  // Set only after the key check and never cleared here, so a bad key in a later call does not
  // stop events.
  initialized_ = true;
  log::info("level_analytics: initialised, key " + maskSecret(appKey) + ", channel " + channel);
  journal_.write(kName, "init", {{"id", channel}});
}

void SimulatedLevelAnalytics::setLogEnabled(bool on) {
  logEnabled_ = on;
  journal_.write(kName, "log_enabled", {{"label", on ? "true" : "false"}});
}

bool SimulatedLevelAnalytics::accept(std::string_view op) {
  if (initialized_) return true;
  ++dropped_;
  logLine({"level_analytics: ", op, " dropped: not initialised"});
  log::warn(line_);
  return false;
}

void SimulatedLevelAnalytics::logLine(std::initializer_list<std::string_view> parts) {
  // Clearing and refilling one string reuses its room. For op "level_failed", accept builds
  // "level_analytics: level_failed dropped: not initialised".
  line_.clear();
  for (std::string_view p : parts) line_ += p;
}

void SimulatedLevelAnalytics::level_(std::string_view op, std::string_view level) {
  // Returns before both outputs, so a dropped event has only the warning from accept.
  if (!accept(op)) return;
  if (logEnabled_) {
    logLine({"level_analytics: ", op, " ", level});
    log::info(line_);
  }
  journal_.write(kName, op, {{"level", level}});
}

void SimulatedLevelAnalytics::customEvent(std::string_view id) {
  if (!accept("custom_event")) return;
  if (logEnabled_) {
    logLine({"level_analytics: custom_event ", id});
    log::info(line_);
  }
  journal_.write(kName, "custom_event", {{"id", id}});
}

void SimulatedLevelAnalytics::customEvent(std::string_view id, std::string_view label) {
  if (!accept("custom_event")) return;
  if (logEnabled_) {
    logLine({"level_analytics: custom_event ", id, " / ", label});
    log::info(line_);
  }
  journal_.write(kName, "custom_event", {{"id", id}, {"label", label}});
}

}  // namespace eng::sdk::sim
