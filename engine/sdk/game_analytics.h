// The game-analytics SDK: level progression and custom events, started with an application
// key and a channel name.
#pragma once
#include <string>

namespace eng::sdk {

class GameAnalytics {
 public:
  virtual ~GameAnalytics() = default;
  virtual void initialize(const std::string& appKey, const std::string& channel) = 0;
  virtual void setLogEnabled(bool on) = 0;
  virtual void levelStarted(const std::string& level) = 0;
  virtual void levelFailed(const std::string& level) = 0;
  virtual void levelFinished(const std::string& level) = 0;
  virtual void customEvent(const std::string& id) = 0;
  virtual void customEvent(const std::string& id, const std::string& label) = 0;
};

}  // namespace eng::sdk
