// A broken ring piece: out and up for 0.2 s, then it falls ever faster and shrinks away, so the
// pieces of the last ring are gone from sight before the goal ring rises into their place; the
// object itself goes 4.2 s after the break.
#include "game/tower/platform_move.h"

#include <gtest/gtest.h>

#include "engine/core/core.h"

namespace {

TEST(PlatformMove, BurstsOutFallsShrinksAwayAndGoesAfterFourPointTwoSeconds) {
  eng::World world;
  eng::GameObject& piece = world.createObject("Piece");
  piece.transform().setLocalScale(glm::vec3(2.0f));
  piece.addComponent<rf::PlatformMove>();
  auto run = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) world.frame(0.01f);
  };
  run(0.2f);
  EXPECT_GT(piece.transform().position().y, 0.5f) << "burst up";
  EXPECT_NEAR(piece.transform().localScale().x, 2.0f, 0.05f) << "whole while it bursts out";
  const float top = piece.transform().position().y;
  run(0.2f);
  EXPECT_LT(piece.transform().position().y, top) << "falling";
  EXPECT_LT(piece.transform().localScale().x, 2.0f);
  EXPECT_GT(piece.transform().localScale().x, 0.0f);
  run(rf::PlatformMove::kShrinkSeconds);
  EXPECT_EQ(piece.transform().localScale(), glm::vec3(0.0f)) << "out of sight";
  EXPECT_FALSE(piece.destroying());
  run(4.2f - 0.4f - rf::PlatformMove::kShrinkSeconds + 0.05f);
  EXPECT_EQ(world.find("Piece"), nullptr) << "gone";
}

}  // namespace
