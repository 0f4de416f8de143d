// The simulated game-analytics SDK.
#include "engine/sdk/sim/simulated_game_analytics.h"

#include "engine/core/log.h"
#include "engine/sdk/settings_file.h"

namespace eng::sdk::sim {

void SimulatedGameAnalytics::initialize(const std::string& appKey, const std::string& channel) {
  if (!isHexKey(appKey, 24)) {
    log::warn("gameanalytics: init refused: the application key must be 24 hexadecimal digits; it has " +
              std::to_string(appKey.size()) + " characters");
    journal_.write(kName, "init", {{"id", channel}, {"label", "refused: bad key"}});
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

bool SimulatedGameAnalytics::accept(const std::string& op) {
  if (initialized_) return true;
  ++dropped_;
  log::warn("gameanalytics: " + op + " dropped: not initialised");
  return false;
}

void SimulatedGameAnalytics::level_(const char* op, const std::string& level) {
  if (!accept(op)) return;
  if (logEnabled_) log::info(std::string("gameanalytics: ") + op + " " + level);
  journal_.write(kName, op, {{"level", level}});
}

void SimulatedGameAnalytics::customEvent(const std::string& id) {
  if (!accept("custom_event")) return;
  if (logEnabled_) log::info("gameanalytics: custom_event " + id);
  journal_.write(kName, "custom_event", {{"id", id}});
}

void SimulatedGameAnalytics::customEvent(const std::string& id, const std::string& label) {
  if (!accept("custom_event")) return;
  if (logEnabled_) log::info("gameanalytics: custom_event " + id + " / " + label);
  journal_.write(kName, "custom_event", {{"id", id}, {"label", label}});
}

}  // namespace eng::sdk::sim
