// The simulated host activity: logs what it is asked ("CreateGPCard", "eventReward",
// "startActivity") and answers a bonus offer, after a delay, with a GetBouns message to the
// game's ad object. Any other method fails as an unknown method would on the phone.
#pragma once
#include <array>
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

  // The last kRecentCalls calls asked, oldest first ("CreateGPCard(1080)", "eventReward()",
  // "startActivity(VIEW ...)"); callCount() counts them all.
  static constexpr std::size_t kRecentCalls = 32;
  std::vector<std::string> calls() const;
  std::size_t callCount() const { return callCount_; }
  // The bonus text as the host writes it: the shortest decimal with a point.
  static std::string formatAmount(double amount);

 private:
  World& world_;
  RealTimeQueue& clock_;
  HostSimSettings settings_;
  std::string receiver_;
  std::set<std::string> failing_;
  // The recent calls in a ring whose strings keep their room, so a call mid-level does not
  // allocate once the ring has gone round.
  std::string& record();
  std::array<std::string, kRecentCalls> recent_;
  std::size_t callCount_ = 0;
  std::string line_;  // scratch for log lines
};

}  // namespace eng::sdk::sim
