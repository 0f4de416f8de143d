// The simulated level-analytics SDK: writes what it receives to events.jsonl. Like the real
// one it refuses a malformed key and drops events sent before a good initialisation.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/sdk/event_journal.h"
#include "engine/sdk/level_analytics.h"

namespace eng::sdk::sim {

class SimulatedLevelAnalytics final : public LevelAnalytics {
 public:
  static constexpr const char* kName = "level_analytics";

  explicit SimulatedLevelAnalytics(EventJournal& journal) : journal_(journal) { line_.reserve(256); }

  void initialize(const std::string& appKey, const std::string& channel) override;
  void setLogEnabled(bool on) override;
  void levelStarted(std::string_view level) override { level_("level_started", level); }
  void levelFailed(std::string_view level) override { level_("level_failed", level); }
  void levelFinished(std::string_view level) override { level_("level_finished", level); }
  void customEvent(std::string_view id) override;
  void customEvent(std::string_view id, std::string_view label) override;

  bool initialized() const { return initialized_; }
  int dropped() const { return dropped_; }

 private:
  bool accept(std::string_view op);
  void level_(std::string_view op, std::string_view level);
  // The log line of an event, built in place (`parts` joined).
  void logLine(std::initializer_list<std::string_view> parts);

  EventJournal& journal_;
  bool initialized_ = false;
  bool logEnabled_ = false;
  int dropped_ = 0;
  std::string line_;
};

}  // namespace eng::sdk::sim
