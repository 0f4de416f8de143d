// Test entry point shared by every suite. Each test starts on the game's process-wide state as
// a new process finds it, whatever the test before it left.
#include <gtest/gtest.h>

#include "game/scenes/game_reset.h"

namespace {

class FreshProcessState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { rf::ResetGameState(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
  return RUN_ALL_TESTS();
}
