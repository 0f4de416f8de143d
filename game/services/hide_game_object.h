// A marker component for device testing: registers itself as the static instance.
#pragma once
#include "engine/core/core.h"

namespace rf {

class HideGameObject : public eng::Component {
 public:
  static inline HideGameObject* Instance = nullptr;

  void onCreate() override { Instance = this; }
  void onDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace rf
