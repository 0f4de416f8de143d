// The level-analytics SDK: level progression and custom events, started with an application
// key and a channel name.
#pragma once
#include <string>
#include <string_view>

namespace eng::sdk {

class LevelAnalytics {
 public:
  virtual ~LevelAnalytics() = default;
  virtual void initialize(const std::string& appKey, const std::string& channel) = 0;
  virtual void setLogEnabled(bool on) = 0;
  // Sent while a level runs: views, so a call need not build a string.
  virtual void levelStarted(std::string_view level) = 0;
  virtual void levelFailed(std::string_view level) = 0;
  virtual void levelFinished(std::string_view level) = 0;
  virtual void customEvent(std::string_view id) = 0;
  virtual void customEvent(std::string_view id, std::string_view label) = 0;
};

}  // namespace eng::sdk
