// The simulated game-analytics SDK.
#include "engine/sdk/sim/simulated_game_analytics.h"

#include "engine/core/log.h"
#include "engine/sdk/settings_file.h"

namespace eng::sdk::sim {

// Writes analytics calls to the event journal once initialize has accepted a key. Level and custom
// events go through accept first, which counts and logs those that come too early. setLogEnabled
// is journalled at any time and governs only the log copy of accepted events. Log lines share
// line_, so each must be logged before the next is built.
void SimulatedGameAnalytics::initialize(const std::string& appKey, const std::string& channel) {
  if (!isHexKey(appKey, 24)) {
    log::warn("gameanalytics: init refused: the application key must be 24 hexadecimal digits; it has " +
              std::to_string(appKey.size()) + " characters");
    journal_.write(kName, "init", {{"id", channel}, {"label", "refused: bad key"}});
    // Leaves initialized_ as it was, so a later call with a good key can still succeed.
    return;
  }
  initialized_ = true;
  log::info("gameanalytics: initialised, key " + maskSecret(appKey) + ", channel " + channel);
  journal_.write(kName, "init", {{"id", channel}});
}

void SimulatedGameAnalytics::setLogEnabled(bool on) {
  logEnabled_ = on;
  journal_.write(kName, "log_enabled", {{"label", on ? "true" : "false"}});
}

// A dropped event leaves a warning and a higher count but no journal entry; it is not kept for
// sending later.
bool SimulatedGameAnalytics::accept(std::string_view op) {
  if (initialized_) return true;
  ++dropped_;
  logLine({"gameanalytics: ", op, " dropped: not initialised"});
  log::warn(line_);
  return false;
}

void SimulatedGameAnalytics::logLine(std::initializer_list<std::string_view> parts) {
  line_.clear();
  for (std::string_view p : parts) line_ += p;
}

void SimulatedGameAnalytics::level_(std::string_view op, std::string_view level) {
  if (!accept(op)) return;
  // Switching the log off does not affect the journal entry below.
  if (logEnabled_) {
    logLine({"gameanalytics: ", op, " ", level});
    log::info(line_);
  }
  journal_.write(kName, op, {{"level", level}});
}

void SimulatedGameAnalytics::customEvent(std::string_view id) {
  if (!accept("custom_event")) return;
  if (logEnabled_) {
    logLine({"gameanalytics: custom_event ", id});
    log::info(line_);
  }
  journal_.write(kName, "custom_event", {{"id", id}});
}

void SimulatedGameAnalytics::customEvent(std::string_view id, std::string_view label) {
  if (!accept("custom_event")) return;
  if (logEnabled_) {
    logLine({"gameanalytics: custom_event ", id, " / ", label});
    log::info(line_);
  }
  journal_.write(kName, "custom_event", {{"id", id}, {"label", label}});
}

}  // namespace eng::sdk::sim
