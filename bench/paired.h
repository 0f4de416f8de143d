// Two workloads timed in turns within one run, for a ratio the load of a shared machine cannot
// skew: each round times a block of calls of one, then of the other (which goes first
// alternates), and the ratio is taken from each side's median round.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench {

class Paired {
 public:
  explicit Paired(int callsPerRound) : calls_(callsPerRound) {
    a_.reserve(4096);
    b_.reserve(4096);
  }

  // One round: `calls` of each. Run it once per benchmark iteration.
  template <class A, class B>
  void round(A&& a, B&& b) {
    if (first_) {
      a_.push_back(time(a));
      b_.push_back(time(b));
    } else {
      b_.push_back(time(b));
      a_.push_back(time(a));
    }
    first_ = !first_;
  }

  // Nanoseconds per call, from the median round.
  double aNs() const { return median(a_); }
  double bNs() const { return median(b_); }
  double ratio() const { return aNs() > 0 ? bNs() / aNs() : 0.0; }

  // Counters "<a>_us", "<b>_us" and "<ratioName>" on the benchmark's line.
  void report(benchmark::State& state, const std::string& aName, const std::string& bName,
              const std::string& ratioName) const {
    state.counters[aName + "_us"] = aNs() * 1e-3;
    state.counters[bName + "_us"] = bNs() * 1e-3;
    state.counters[ratioName] = ratio();
  }

 private:
  template <class F>
  double time(F& f) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < calls_; ++i) f();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / calls_;
  }
  static double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  }

  int calls_;
  bool first_ = true;
  std::vector<double> a_, b_;
};

}  // namespace bench
