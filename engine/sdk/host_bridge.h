// The host activity of the phone: methods called by name with boxed arguments, intents it
// starts, and objects of its runtime that the game may hold (a vibration plugin, say).
#pragma once
#include <string>
#include <vector>

#include "engine/sdk/bridge.h"

namespace eng::sdk {

// An intent to start from the host activity (action VIEW with a store or web address).
struct Intent {
  std::string action;  // "android.intent.action.VIEW"
  std::string uri;     // e.g. "market://details?id=com.example.game"
};

inline constexpr const char* kActionView = "android.intent.action.VIEW";

// An object of the phone's runtime, reached by method name.
class HostObject {
 public:
  virtual ~HostObject() = default;
  virtual CallResult call(const std::string& method, const std::vector<BridgeValue>& args) = 0;
};

class HostBridge {
 public:
  virtual ~HostBridge() = default;
  // Calls `method` of the host activity. An unknown method is an error of the bridge.
  virtual CallResult callActivity(const std::string& method, const std::vector<BridgeValue>& args) = 0;
  virtual CallResult startActivity(const Intent& intent) = 0;
};

}  // namespace eng::sdk
