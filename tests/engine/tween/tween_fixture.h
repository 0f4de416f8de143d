// A world with a tween system and one target object, stepped in frames of 1/64 s
// (exact in binary, so frame counts land on tween ends exactly).
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/tween/tween.h"

class TweenTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 64.0f;

  eng::World world;
  eng::TweenSystem& tweens = world.addSystem(std::make_unique<eng::TweenSystem>());
  eng::GameObject& obj = world.createObject("Target");

  void frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) world.frame(dt);
  }
  // Frames covering `seconds` at kDt.
  void run(float seconds) { frames(static_cast<int>(seconds * 64.0f + 0.5f)); }
};
