// The simulated host activity.
#include "engine/sdk/sim/simulated_host.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng::sdk::sim {
namespace {

// As an ostream with precision 10 writes it (%.10g); the game never leaves the C locale.
// (Floating-point to_chars is missing from the browser build's standard library.)
std::string_view writeAmount(double amount, char (&buf)[32]) {
  // Ten significant digits without trailing zeros: 2.50 becomes "2.5" and 10 becomes "10".
  const int n = std::snprintf(buf, sizeof buf, "%.10g", amount);
  // snprintf returns the length it wanted, so it is capped at the 31 characters that fit; an error
  // gives an empty view. The view points into the caller's buffer and lasts only until that is
  // reused.
  return {buf, n > 0 ? std::min(static_cast<std::size_t>(n), sizeof buf - 1) : 0};
}

}  // namespace

SimulatedHost::SimulatedHost(World& world, RealTimeQueue& clock, HostSimSettings settings, std::string bonusReceiver)
    : world_(world), clock_(clock), settings_(settings), receiver_(std::move(bonusReceiver)) {
  // Room for typical calls up front; a longer call makes its slot grow.
  for (std::string& s : recent_) s.reserve(48);
  line_.reserve(128);
}

std::string SimulatedHost::formatAmount(double amount) {
  char buf[32];
  // Copied into a string because buf ends with this function.
  return std::string(writeAmount(amount, buf));
}

std::vector<std::string> SimulatedHost::calls() const {
  const std::size_t n = std::min(callCount_, kRecentCalls);
  std::vector<std::string> out;
  out.reserve(n);
  // Starts at the oldest call still held. After 40 calls n is 32 and i runs from 8 to 39, reading
  // slots 8 to 31 and then 0 to 7.
  for (std::size_t i = callCount_ - n; i < callCount_; ++i) out.push_back(recent_[i % kRecentCalls]);
  return out;
}

std::string& SimulatedHost::record() {
  // callCount_ is both the total and the write position: the 33rd call goes to slot 0 again and
  // replaces the oldest.
  std::string& slot = recent_[callCount_++ % kRecentCalls];
  slot.clear();
  return slot;
}

CallResult SimulatedHost::callActivity(const std::string& method, const std::vector<BridgeValue>& args) {
  // Recorded before the outcome is known, so failed and unknown calls show up in calls() too.
  std::string& call = record();
  call += method;
  call += '(';
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) call += ", ";
    call += describe(args[i]);
  }
  call += ')';
  line_.assign("host: ").append(call);
  // Checked before the method names, so a test can make a supported method fail as well.
  if (failing_.count(method)) {
    log::info(line_.append(" raised an error"));
    return CallResult::failure("simulated failure of " + method);
  }
  if (method == "CreateGPCard") {
    log::info(line_);
    return CallResult::success();
  }
  if (method == "eventReward") {
    char buf[32];
    line_.append(" -> bonus ").append(writeAmount(settings_.bonusAmount, buf));
    // append has already copied the first amount, so buf can be used again.
    line_.append(" in ").append(writeAmount(settings_.bonusDelaySeconds, buf)).append(" s");
    log::info(line_);
    // Only the amount rides in the call, so the queued call stays within std::function's own room.
    clock_.after(settings_.bonusDelaySeconds, [this, amount = settings_.bonusAmount] {
      char text[32];
      // The amount was fixed when the reward was asked for, and the receiver is looked up by name
      // only now, on delivery.
      world_.sendMessage(receiver_, "GetBouns", writeAmount(amount, text));
    });
    return CallResult::success();
  }
  log::info(line_.append(" is not a method of the activity"));
  return CallResult::failure("java.lang.NoSuchMethodError: " + method);
}

CallResult SimulatedHost::startActivity(const Intent& intent) {
  std::string& call = record();
  call.append("startActivity(").append(intent.action).append(" ").append(intent.uri).append(")");
  line_.assign("host: ").append(call);
  // Shares the set filled by failMethod, under this function's own name.
  if (failing_.count("startActivity")) {
    log::info(line_.append(" raised an error"));
    return CallResult::failure("android.content.ActivityNotFoundException");
  }
  log::info(line_);
  return CallResult::success();
}

}  // namespace eng::sdk::sim
