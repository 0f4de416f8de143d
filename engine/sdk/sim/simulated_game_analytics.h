// The simulated game-analytics SDK: writes what it receives to events.jsonl. Like the real
// one it refuses a malformed key and drops events sent before a good initialisation.
#pragma once
#include <string>

#include "engine/sdk/event_journal.h"
#include "engine/sdk/game_analytics.h"

namespace eng::sdk::sim {

class SimulatedGameAnalytics final : public GameAnalytics {
 public:
  static constexpr const char* kName = "gameanalytics";

  explicit SimulatedGameAnalytics(EventJournal& journal) : journal_(journal) {}

  void initialize(const std::string& appKey, const std::string& channel) override;
  void setLogEnabled(bool on) override;
  void levelStarted(const std::string& level) override { level_("level_started", level); }
  void levelFailed(const std::string& level) override { level_("level_failed", level); }
  void levelFinished(const std::string& level) override { level_("level_finished", level); }
  void customEvent(const std::string& id) override;
  void customEvent(const std::string& id, const std::string& label) override;

  bool initialized() const { return initialized_; }
  int dropped() const { return dropped_; }

 private:
  bool accept(const std::string& op);
  void level_(const char* op, const std::string& level);

  EventJournal& journal_;
  bool initialized_ = false;
  bool logEnabled_ = false;
  int dropped_ = 0;
};

}  // namespace eng::sdk::sim
