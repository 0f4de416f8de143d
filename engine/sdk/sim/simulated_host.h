// The simulated host activity: logs what it is asked ("CreateGPCard", "eventReward",
// "startActivity") and answers a bonus offer, after a delay, with a GetBouns message to the
// game's ad object. Any other method fails as an unknown method would on the phone.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/sdk/host_bridge.h"
#include "engine/sdk/service_settings.h"
#include "engine/sdk/sim/real_time_queue.h"

namespace eng {
class World;
}

namespace eng::sdk::sim {

class SimulatedHost final : public HostBridge {
 public:
  // `bonusReceiver`: the scene object that gets GetBouns.
  SimulatedHost(World& world, RealTimeQueue& clock, HostSimSettings settings, std::string bonusReceiver);

  CallResult callActivity(const std::string& method, const std::vector<BridgeValue>& args) override;
  CallResult startActivity(const Intent& intent) override;

  // Tests: make a method raise an error on the phone's side.
  void failMethod(const std::string& method) { failing_.insert(method); }
  HostSimSettings& settings() { return settings_; }

  // What was asked, in order ("CreateGPCard(1080)", "eventReward()", "startActivity(VIEW ...)").
  const std::vector<std::string>& calls() const { return calls_; }
  // The bonus text as the host writes it: the shortest decimal with a point.
  static std::string formatAmount(double amount);

 private:
  World& world_;
  RealTimeQueue& clock_;
  HostSimSettings settings_;
  std::string receiver_;
  std::set<std::string> failing_;
  std::vector<std::string> calls_;
};

}  // namespace eng::sdk::sim
