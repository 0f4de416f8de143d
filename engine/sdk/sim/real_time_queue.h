// Delayed calls of the simulated services, counted in real seconds: the phone's side goes on
// while the game is paused or its time is frozen, and survives scene loads.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace eng::sdk::sim {

class RealTimeQueue {
 public:
  using Id = std::uint64_t;

  // Room for the handful of calls the services keep pending, so queuing one mid-level does not
  // allocate.
  RealTimeQueue() {
    calls_.reserve(16);
    due_.reserve(16);
  }

  Id after(float seconds, std::function<void()> fn) {
    calls_.push_back({nextId_, seconds, std::move(fn)});
    return nextId_++;
  }
  void cancel(Id id) {
    for (Call& c : calls_)
      if (c.id == id) c.fn = nullptr;
  }
  std::size_t pending() const { return calls_.size(); }

  // Runs the calls that fell due, in the order they were asked for; calls queued meanwhile
  // wait for the next advance.
  void advance(float realSeconds) {
    if (calls_.empty()) return;
    due_.clear();
    for (Call& c : calls_) {
      c.remaining -= realSeconds;
      if (c.remaining <= 1e-6f && c.fn) {
        due_.push_back(std::move(c.fn));
        c.fn = nullptr;
      }
    }
    std::erase_if(calls_, [](const Call& c) { return !c.fn; });
    for (auto& fn : due_) fn();
    due_.clear();
  }

 private:
  struct Call {
    Id id;
    float remaining;
    std::function<void()> fn;
  };
  std::vector<Call> calls_;
  std::vector<std::function<void()>> due_;
  Id nextId_ = 1;
};

}  // namespace eng::sdk::sim
