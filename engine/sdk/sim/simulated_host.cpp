// The simulated host activity.
#include "engine/sdk/sim/simulated_host.h"

#include <locale>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng::sdk::sim {

SimulatedHost::SimulatedHost(World& world, RealTimeQueue& clock, HostSimSettings settings, std::string bonusReceiver)
    : world_(world), clock_(clock), settings_(settings), receiver_(std::move(bonusReceiver)) {}

std::string SimulatedHost::formatAmount(double amount) {
  std::ostringstream o;
  o.imbue(std::locale::classic());
  o.precision(10);
  o << amount;
  return o.str();
}

CallResult SimulatedHost::callActivity(const std::string& method, const std::vector<BridgeValue>& args) {
  std::string line = method + "(";
  for (std::size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + describe(args[i]);
  line += ")";
  calls_.push_back(line);
  if (failing_.count(method)) {
    log::info("host: " + line + " raised an error");
    return CallResult::failure("simulated failure of " + method);
  }
  if (method == "CreateGPCard") {
    log::info("host: " + line);
    return CallResult::success();
  }
  if (method == "eventReward") {
    const std::string amount = formatAmount(settings_.bonusAmount);
    log::info("host: " + line + " -> bonus " + amount + " in " + formatAmount(settings_.bonusDelaySeconds) + " s");
    clock_.after(settings_.bonusDelaySeconds, [this, amount] { world_.sendMessage(receiver_, "GetBouns", amount); });
    return CallResult::success();
  }
  log::info("host: " + line + " is not a method of the activity");
  return CallResult::failure("java.lang.NoSuchMethodError: " + method);
}

CallResult SimulatedHost::startActivity(const Intent& intent) {
  const std::string line = "startActivity(" + intent.action + " " + intent.uri + ")";
  calls_.push_back(line);
  if (failing_.count("startActivity")) {
    log::info("host: " + line + " raised an error");
    return CallResult::failure("android.content.ActivityNotFoundException");
  }
  log::info("host: " + line);
  return CallResult::success();
}

}  // namespace eng::sdk::sim
