// The caged ball: built with the goal ring but out of play (no shadow, no roll) until the last
// ring goes; then it stands in the cage, kinematic, and drops once the last padlock opens it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/storage/store.h"
#include "game/ball/ball_controller.h"
#include "game/ball/ball_shadow.h"
#include "game/ball/touch_rotate.h"
#include "game/data/skin_catalog.h"
#include "game/data/skin_manager.h"
#include "game/play/game_play.h"
#include "game/tower/last_platform_obj.h"
#include "game/tower/platform_obj.h"
#include "tests/support/game_fixture.h"

namespace rf {
namespace {

class CagedBall : public test::GameFixture {
 protected:
  GamePlay& gp() { return *GamePlay::Instance; }
  LastPlatformObj& goal() { return *gp().GetLastPlatform(); }
  // Every ball whose shadow the turning tower rolls.
  std::size_t Rolled(const BallShadow* s) {
    const auto& list = TouchRotate::Instance->rotateBalls;
    return static_cast<std::size_t>(std::count(list.begin(), list.end(), s));
  }
  void PassEveryRing() {
    while (!gp().GetTierList().empty()) {
      gp().GetTierList().back()->Clear();
      gp().NormalUp();
    }
    Step();
  }
  // The ball in the cage once shown: the only ball under the spawn point.
  eng::GameObject* InCage() {
    eng::Transform* at = goal().spawnPoint;
    return at && at->childCount() > 0 ? &at->child(0)->gameObject() : nullptr;
  }
};

TEST_F(CagedBall, WaitsOutOfPlayThenShowsInTheCageAndDropsWhenItOpens) {
  SkinRecord* target = SkinManager::Instance().unlockTarget;
  ASSERT_NE(target, nullptr);
  target->SetLockNum(1);  // this level's padlock opens the cage
  StartScene();
  Step(2);
  ASSERT_NE(GamePlay::Instance, nullptr);
  ASSERT_NE(TouchRotate::Instance, nullptr);
  EXPECT_EQ(InCage(), nullptr);
  const std::size_t rolledBefore = TouchRotate::Instance->rotateBalls.size();
  // Built already, out of sight: no shadow on the tower, not rolled by the tower's turning.
  for (BallShadow* s : TouchRotate::Instance->rotateBalls) EXPECT_TRUE(s->gameObject().activeInHierarchy());
  ASSERT_NE(goal().WaitingBall(), nullptr);
  BallShadow* waiting = goal().WaitingBall()->getComponent<BallShadow>();
  ASSERT_NE(waiting, nullptr);
  EXPECT_FALSE(waiting->gameObject().activeSelf());
  ASSERT_NE(waiting->shadowObject.get(), nullptr);
  EXPECT_FALSE(waiting->shadowObject.get()->activeSelf());
  EXPECT_EQ(Rolled(waiting), 0u);

  PassEveryRing();
  eng::GameObject* ball = InCage();
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball, &waiting->gameObject());  // the one built ahead
  EXPECT_EQ(goal().WaitingBall(), nullptr);
  EXPECT_TRUE(ball->activeInHierarchy());
  EXPECT_EQ(ball->transform().localPosition(), glm::vec3(0));
  EXPECT_TRUE(ball->getComponent<BallController>()->caged());
  EXPECT_TRUE(waiting->shadowObject.get()->activeSelf());
  EXPECT_EQ(Rolled(waiting), 1u);
  EXPECT_EQ(TouchRotate::Instance->rotateBalls.size(), rolledBefore + 1);
  auto* body = ball->getComponent<eng::RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isKinematic());
  Step(30);
  EXPECT_EQ(ball->transform().localPosition(), glm::vec3(0));  // held in the cage as the tower rises

  goal().Unlock();
  // Stored at the press, with the count: a close before the cage opens keeps the skin.
  EXPECT_FALSE(target->IsLocked());
  EXPECT_EQ(eng::store().getString(SkinRecord::LockedKey(target->GetId()), "?"), "false");
  EXPECT_EQ(eng::store().getInt(SkinRecord::LockNumKey(target->GetId()), -9), 0);
  Step(45);  // the padlock flies off, then the cage opens
  EXPECT_FALSE(body->isKinematic());
  EXPECT_FALSE(target->IsLocked());
  // Free now: it falls, then bounces as a ball does.
  float lowest = 0, highest = 0;
  for (int i = 0; i < 60; ++i) {
    Step();
    lowest = std::min(lowest, ball->transform().localPosition().y);
    highest = std::max(highest, ball->transform().localPosition().y);
  }
  EXPECT_LT(lowest, -0.02f);
  EXPECT_GT(highest, 0.1f);
  // The bars flew off and are gone: none hangs in the sky (45 + 60 + 30 frames after the press).
  Step(30);
  for (eng::Transform* bar : {goal().c1, goal().c2, goal().c3}) {
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->gameObject().activeSelf()) << "a bar left at " << bar->position().y;
  }
}

TEST_F(CagedBall, TheGoalRingTurnsBackToFaceTheFrontWhereverTheDragLeftTheTower) {
  for (float dragged : {70.0f, -130.0f}) {
    SCOPED_TRACE(dragged);
    StartScene();
    Step(2);
    gp().Data().rotateTransform->rotate({0, 1, 0}, dragged, eng::Space::World);
    PassEveryRing();
    const glm::vec3 before = goal().transform().forward();
    ASSERT_GT(std::abs(std::atan2(before.x, before.z)), 0.5f) << "the drag turned the goal ring";
    goal().Unlock();
    Step(60);
    const glm::vec3 f = goal().transform().forward();
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 0, 0.5f) << "world yaw of the goal ring";
    TearDown();
    SetUp();
  }
}

TEST_F(CagedBall, ATargetChangedBeforeTheCageShowsCagesTheNewSkinsBall) {
  StartScene();
  Step(2);
  SkinManager& skins = SkinManager::Instance();
  ASSERT_NE(skins.unlockTarget, nullptr);
  eng::Ref<eng::GameObject> stale = goal().WaitingBall();
  ASSERT_NE(stale.get(), nullptr);
  const std::string staleEffect = stale.get()->getComponent<BallController>()->effectName;
  skins.unlockTarget->SetLocked(false);  // bought meanwhile
  skins.PickUnlockTarget();
  ASSERT_NE(skins.unlockTarget, nullptr);
  const SkinDef* def = SkinCatalog::Instance().find(skins.unlockTarget->GetId());
  ASSERT_NE(def, nullptr);
  ASSERT_NE(def->effectName, staleEffect);
  PassEveryRing();
  eng::GameObject* ball = InCage();
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->getComponent<BallController>()->effectName, def->effectName);
  EXPECT_TRUE(ball->activeInHierarchy());
  EXPECT_TRUE(ball->getComponent<BallController>()->caged());
  EXPECT_TRUE(ball->getComponent<eng::RigidBody>()->isKinematic());
  Step();
  EXPECT_EQ(stale.get(), nullptr);  // the ball built for the old target is gone
}

}  // namespace
}  // namespace rf
