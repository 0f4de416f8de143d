// The mobile app platform (back-end services with analytics): before use it checks, in the
// background, that its dependencies on the device are present.
#pragma once
#include <functional>

namespace eng::sdk {

enum class DependencyStatus : int {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdating = 5,
  UnavailableUpdaterequired = 6,
  UnavailableOther = 7,
};

class AppPlatform {
 public:
  virtual ~AppPlatform() = default;
  // Starts the check; `done` runs later on the main thread with the result.
  virtual void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
};

}  // namespace eng::sdk
