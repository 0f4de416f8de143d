// The level scene started, with the real ball of its level controller at hand.
#pragma once
#include <gtest/gtest.h>

#include "game/ball/ball_controller.h"
#include "game/play/game_play.h"
#include "tests/support/game_fixture.h"

namespace rf::test {

class BallFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartScene();
    ball = GamePlay::Instance->GetBallController();
    ASSERT_NE(ball, nullptr);
  }
  BallController* ball = nullptr;
};

}  // namespace rf::test
