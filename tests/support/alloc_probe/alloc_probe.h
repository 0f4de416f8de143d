// Counts heap allocations made by this test program while a probe is alive.
#pragma once
#include <cstddef>

namespace probe {

std::size_t allocations();

class AllocProbe {
 public:
  AllocProbe();
  ~AllocProbe();
  std::size_t count() const { return allocations() - start_; }

 private:
  std::size_t start_;
};

}  // namespace probe
