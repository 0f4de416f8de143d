// The analytics recorder: a persistent singleton that starts the analytics SDKs and turns the
// game's named events into calls of the level-analytics SDK. The first-launch funnel
// ("EnterGameCheck") is only sent during the first launch, until the first level starts.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/core.h"

namespace rf {

class EventRecord : public eng::Component {
 public:
  static constexpr const char* kObjectName = "EventRecord";
  static constexpr const char* kFirstEnterKey = "firstEnter";  // int: 1 once the app was launched

  static inline EventRecord* Instance = nullptr;
  static inline std::string appKey;        // the level-analytics key (a setting, 24 hex digits)
  static inline std::string uniqueUserId;  // the channel passed at start-up (a setting)
  // Event name -> dispatch code; built on first use.
  static inline std::optional<std::map<std::string, int, std::less<>>> eventCodes;

  bool firstEnterGame = false;                                 // first launch, and the first level has not started yet
  bool firstHit = false, firstWin = false, firstDead = false;  // set by their senders

  void onCreate() override;
  void start() override;
  void onDestroy() override;

  // Logs the event, then sends it when its name is known; std::nullopt stands for no name.
  // Events come while a level runs: neither the lookup nor the log line builds a string.
  void EventSet(std::optional<std::string_view> name, std::string_view value);

  static void ResetForTests();

 private:
  static const std::map<std::string, int, std::less<>>& Codes();
  std::string line_;
};

// Builds the recorder's object now (it survives scene loads; a second one destroys itself).
eng::GameObject* CreateEventRecordObject(eng::World& world);

}  // namespace rf
