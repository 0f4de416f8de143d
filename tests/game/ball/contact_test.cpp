// The ball's contact rules, on the real tower: what each tag does, the downward rays, one
// bounce per step, the shield and the invincible blink.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/silent/silent_backend.h"
#include "engine/physics/physics.h"
#include "game/ball/ball_controller.h"
#include "game/fx/coin_move.h"
#include "game/fx/pool_manager.h"
#include "game/play/game_play.h"
#include "game/play/global.h"
#include "game/tower/ambient_color_set.h"
#include "game/tower/an_nui_obj.h"
#include "game/tower/platform_obj.h"
#include "game/tower/rotate_obj.h"
#include "tests/support/game_fixture.h"

namespace rf {
namespace {

// Drives the contact handlers directly on a started scene. Most tests place the ball and call
// Touch or onTriggerEnter without stepping the world, so gravity and real collisions cannot
// disturb the values they compare.
class Contact : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartScene();
    gp = GamePlay::Instance;
    ball = gp->GetBallController();
    // The sound checks read play counts that only the silent back-end records, so set-up fails if
    // another back-end is installed.
    silent = dynamic_cast<eng::SilentBackend*>(&eng::audio());
    ASSERT_NE(silent, nullptr);
  }
  // A piece of the top ring with this tag, turned under the ball.
  eng::GameObject* TopPiece(const char* tag) {
    // The tier list runs from bottom to top, so its last entry is the ring under the ball. The
    // result is null, with the tower left unturned, when that ring has no child with the tag.
    PlatformObj* top = gp->GetTierList().back();
    for (eng::Transform* c : top->transform().children())
      if (c->gameObject().compareTag(tag)) {
        // Bring the piece's middle under the ball (yaw 180).
        const glm::vec3 f = c->forward();
        // The yaw is measured from +z towards +x, and the ball stands on the -z side, at 180. A
        // piece facing 30 is turned by 150 to reach it. The whole tower turns, so a second call
        // moves the piece found earlier away from the ball.
        const float yaw = glm::degrees(std::atan2(f.x, f.z));
        gp->Data().rotateTransform->rotate({0, 1, 0}, 180 - yaw, eng::Space::World);
        return &c->gameObject();
      }
    return nullptr;
  }
  // Fills in only the touched object and its collider, with no contact point or normal. What lies
  // below is decided by where the ball is at the time of the call, so place the ball first.
  void Touch(eng::GameObject* o) {
    eng::Collision c;
    c.gameObject = o;
    c.other = o->getComponent<eng::Collider>();
    ball->onCollisionStart(c);
  }
  GamePlay* gp = nullptr;
  BallController* ball = nullptr;
  eng::SilentBackend* silent = nullptr;
};

// The expected speed is exactly one impulse over the mass. It would be lower if the fall of -5
// were still counted, and doubled if the second touch also pushed.
TEST_F(Contact, TwoPiecesInOneStepGiveOneImpulseAndOneSound) {
  eng::GameObject* solid = TopPiece("Platform");
  ASSERT_NE(solid, nullptr);
  ball->m_Rigidbody->setVelocity({0, -5, 0});
  const int before = silent->count("hit plat");
  Touch(solid);
  Touch(solid);
  EXPECT_NEAR(ball->m_Rigidbody->velocity().y, ball->jumpForce / ball->m_Rigidbody->mass(), 1e-4f);
  EXPECT_EQ(silent->count("hit plat"), before + 1);
  // Only the ball's own fixed step runs here, which lets the next touch count without moving
  // anything else in the world.
  ball->fixedUpdate(1 / 60.f);  // the next step may bounce again
  Touch(solid);
  EXPECT_EQ(silent->count("hit plat"), before + 2);
}

TEST_F(Contact, SolidPieceLeavesPaintWhereTheRayMeetsIt) {
  eng::GameObject* solid = TopPiece("Platform");
  ball->transform().setPosition({0, 0.3f, -1.286f});
  Touch(solid);
  ASSERT_EQ(gp->GetPintaiLizi().size(), 1u);
  const glm::vec3 at = gp->GetPintaiLizi()[0]->transform().position();
  // The ball has not moved since the touch, so this ray repeats the one that placed the paint and
  // gives the height to compare with.
  auto hit = world->system<eng::PhysicsWorld>()->raycast(ball->transform().position(), {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(at.x, 0, 1e-3f);
  EXPECT_NEAR(at.y, hit->point.y + 0.02f, 1e-4f) << "lifted as the shadow is";
  EXPECT_NEAR(at.z, -1.286f, 1e-3f);
  EXPECT_EQ(gp->GetPintaiLizi()[0]->transform().parent(), gp->Data().rotateTransform) << "it turns with the tower";
  EXPECT_TRUE(ball->jumping);
}

TEST_F(Contact, ASolidPieceWhoseRayFirstMeetsGlassBouncesWithoutPaint) {
  eng::GameObject* solid = TopPiece("Platform");
  // Both pieces belong to the same ring, so this turn carries the solid one away while its pointer
  // stays good. The touched piece decides the bounce, and the piece the ray meets decides the
  // paint.
  TopPiece("HopPlatform");  // the glass comes under the ball instead
  ball->transform().setPosition({0, 0.3f, -1.286f});
  Touch(solid);
  EXPECT_TRUE(gp->GetPintaiLizi().empty());
  EXPECT_TRUE(ball->jumping);
}

TEST_F(Contact, ALockButtonBouncesTheBallAndIsPressed) {
  eng::GameObject* button = world->instantiate("AnNui");
  ASSERT_NE(button, nullptr);
  ASSERT_GT(button->transform().childCount(), 0u);
  eng::GameObject& cap = button->transform().child(0)->gameObject();
  auto* an = cap.getComponent<AnNuiObj>();
  ASSERT_NE(an, nullptr);
  int pressed = 0;
  an->Init([&] { ++pressed; });
  Touch(&cap);
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(ball->jumping);
}

TEST_F(Contact, BouncingOnOneRingForEverKeepsTheSplatsBounded) {
  TopPiece("Platform");
  ball->transform().setPosition({0, 0.3f, -1.286f});
  for (int i = 0; i < 1000; ++i) {
    ball->fixedUpdate(1 / 60.f);
    Touch(TopPiece("Platform"));
    ASSERT_LE(gp->GetPintaiLizi().size(), GamePlay::kSplatsHeld) << "bounce " << i;
  }
  // A splat that is dropped has to leave the list as well as the scene. An inactive or dead entry
  // here would use up room under the limit.
  for (const auto& s : gp->GetPintaiLizi()) {
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->activeSelf()) << "every splat held is one still shown";
  }
  // The newest splat is the one just placed.
  ASSERT_FALSE(gp->GetPintaiLizi().empty());
  EXPECT_NEAR(gp->GetPintaiLizi().back()->transform().position().z, -1.286f, 1e-3f);
}

// The ball bounces 20 times, turn about on two spots this far apart (each case after the last,
// at the same x): one pile keeps only its newest few; two piles apart keep their few each.
TEST_F(Contact, SplatsPileOnOneSpotOnlyUpToAFewTheNewestStaying) {
  struct Case {
    float apart;
    std::size_t held;
  };
  const std::size_t few = GamePlay::kSplatsPerSpot;
  // With 0.2 between them the spots are at x -0.1 and 0.1 and count as two piles. At half of
  // kSplatSpot they still count as one. Ten bounces on each spot are meant to push out what the
  // case before left there.
  for (const Case c : {Case{0.0f, few}, Case{GamePlay::kSplatSpot * 0.5f, few}, Case{0.2f, 2 * few}}) {
    SCOPED_TRACE(c.apart);
    eng::GameObject* solid = TopPiece("Platform");
    std::vector<eng::GameObject*> placed;
    for (int i = 0; i < 20; ++i) {
      // Without this step the touch would be ignored as a second contact, and the list below would
      // record the previous splat again.
      ball->fixedUpdate(1 / 60.f);
      ball->transform().setPosition({(i % 2) * c.apart - 0.1f, 0.3f, -1.286f});
      Touch(solid);
      ASSERT_FALSE(gp->GetPintaiLizi().empty());
      placed.push_back(gp->GetPintaiLizi().back().get());
    }
    const auto& held = gp->GetPintaiLizi();
    ASSERT_EQ(held.size(), c.held);
    for (std::size_t i = 0; i < held.size(); ++i) {
      // Compares the held list with the tail of the placing order: if six were held after 20
      // bounces, held[0] would have to be placed[14] and held[5] placed[19].
      EXPECT_EQ(held[i].get(), placed[placed.size() - held.size() + i]) << "the newest, in order";
      EXPECT_TRUE(held[i]->activeSelf());
    }
  }
}

TEST_F(Contact, BreakableContactWithNothingBelowDoesNothing) {
  eng::GameObject* glass = TopPiece("HopPlatform");
  // Far off the tower, so the downward ray finds no ring even though the contact itself names a
  // glass piece.
  ball->transform().setPosition({20, 0.3f, 20});
  ball->m_Rigidbody->setVelocity({0, -3, 0});
  const std::size_t rings = gp->GetTierList().size();
  const int sounds = static_cast<int>(silent->recordedTotal());
  Touch(glass);
  EXPECT_EQ(gp->GetTierList().size(), rings);
  EXPECT_EQ(Global::score, 0);
  EXPECT_EQ(static_cast<int>(silent->recordedTotal()), sounds);
  EXPECT_FLOAT_EQ(ball->m_Rigidbody->velocity().y, -3);
}

TEST_F(Contact, MarkedSpotCountsOnlyCloserThanPointTwoAndNeverOnATurningRing) {
  // The limit is strict: 0.199 scores 2 and exactly 0.2 scores 1. The last case puts the mark
  // right on the hit point, so only the turning can cost it the extra point.
  struct Case {
    float offset;
    bool turned;
    int score;
  } cases[] = {{0.199f, false, 2}, {0.2f, false, 1}, {0, true, 1}};
  for (const auto& c : cases) {
    // The score is compared as a total and each contact destroys the top ring, so a case cannot go
    // on from the scene of the one before.
    SetUp();  // a fresh scene per case
    eng::GameObject* glass = TopPiece("HopPlatform");
    ball->transform().setPosition({0, 0.3f, -1.286f});
    auto* phys = world->system<eng::PhysicsWorld>();
    auto hit = phys->raycast(ball->transform().position(), {0, -1, 0});
    ASSERT_TRUE(hit);
    PlatformObj* top = gp->GetTierList().back();
    ASSERT_FALSE(top->pians.empty());
    if (c.turned) top->Turn();  // it keeps its place for this contact
    top->pians[0]->transform().setPosition(hit->point + glm::vec3(c.offset, 0, 0));
    const int glassSounds = silent->count("hit glass");
    Touch(glass);
    EXPECT_EQ(Global::score, c.score) << "offset " << c.offset << (c.turned ? ", turned" : "");
    EXPECT_TRUE(top->gameObject().destroying());
    EXPECT_EQ(silent->count("hit glass"), glassSounds + 1);
    // The burst of a perfect hit, or the theme's own, at the hit point.
    const std::string effect = c.score == 2 ? "Partical_hitextrm" : gp->GetCurrentBgAndColor()->preName;
    // The pool also holds inactive objects and may hold dead references, so only a live, active
    // one at the hit point counts. If the pool does not exist, this stays false and the check
    // fails.
    bool placed = false;
    if (ObjectPool* pool = PoolManager::Instance().Find(effect))
      for (auto& i : pool->PrefabList)
        if (eng::GameObject* o = i.get(); o && o->activeSelf())
          placed = placed || glm::distance(o->transform().position(), hit->point) < 1e-4f;
    EXPECT_TRUE(placed) << effect;
    TearDown();
  }
}

TEST_F(Contact, LockedRingBouncesInsteadOfBreaking) {
  eng::GameObject* glass = TopPiece("HopPlatform");
  // The lock is the only change, and it makes glass act as a solid piece: the ball bounces and
  // leaves one splat.
  gp->GetTierList().back()->locked = true;
  ball->transform().setPosition({0, 0.3f, -1.286f});
  const std::size_t rings = gp->GetTierList().size();
  Touch(glass);
  EXPECT_EQ(gp->GetTierList().size(), rings);
  EXPECT_TRUE(ball->jumping);
  EXPECT_EQ(gp->GetPintaiLizi().size(), 1u);
}

TEST_F(Contact, ShieldAndInvincibilityTakeTheirTurns) {
  eng::GameObject& obstacle = world->createObject("obstacle");
  obstacle.setTag("ZhangAi");
  auto* trig = obstacle.addComponent<eng::SphereCollider>(eng::SphereColliderDesc{.radius = 0.1f, .isTrigger = true});
  // Out of reach of the ball, so the steps below cannot set off the trigger and each hit comes
  // from an explicit call.
  obstacle.transform().setPosition({30, 30, 30});
  ball->GetLife();  // shielded and invincible
  EXPECT_TRUE(ball->wudi);
  EXPECT_TRUE(ball->hasShield);
  ball->onTriggerEnter(*trig);  // ignored while invincible
  EXPECT_TRUE(ball->hasShield);
  EXPECT_FALSE(obstacle.destroying());
  // 95 frames of 1/60 s are about 1.58 s, just past the end of the blink.
  Step(95);  // 1.5 s of blink ends
  EXPECT_FALSE(ball->wudi);
  ball->onTriggerEnter(*trig);  // the shield takes it
  EXPECT_FALSE(ball->hasShield);
  EXPECT_TRUE(ball->wudi);
  EXPECT_TRUE(obstacle.destroying());
  EXPECT_TRUE(ball->gameObject().activeSelf());
}

TEST_F(Contact, ShieldAlreadyGoneStillSavesTheBallButLeavesTheObstacle) {
  eng::GameObject& obstacle = world->createObject("obstacle");
  obstacle.setTag("ZhangAi");
  auto* trig = obstacle.addComponent<eng::SphereCollider>(eng::SphereColliderDesc{.radius = 0.1f, .isTrigger = true});
  obstacle.transform().setPosition({30, 30, 30});
  ball->GetLife();
  Step(95);
  // Removes the shield object behind the ball's back while hasShield stays true. The step after it
  // lets the destruction take effect before the hit.
  world->destroy(ball->shieldInstance.get());
  Step();
  ball->onTriggerEnter(*trig);
  EXPECT_FALSE(ball->hasShield);
  EXPECT_TRUE(ball->wudi);
  EXPECT_FALSE(obstacle.destroying());
  Step(95);
  ball->onTriggerEnter(*trig);  // no shield, not invincible: the run ends
  EXPECT_FALSE(ball->gameObject().activeSelf());
}

TEST_F(Contact, RotatingWallOnTheTopRingSweepsPastTheBallWithoutMovingIt) {
  PlatformObj* top = gp->GetTierList().back();
  eng::GameObject* wall = world->instantiate(gp->Data().RotateWall, &top->transform());
  ASSERT_NE(wall, nullptr);
  wall->transform().setPosition({0, top->transform().position().y, 0});
  Step();  // the wall has drawn its direction: make it sweep toward the ball, at yaw 180
  wall->getComponent<RotateObj>()->speed = 120;
  // Set only after the first step, which would otherwise overwrite the speed with the drawn one.
  // Starting at 150, the wall has to cross the ball's 180 to get beyond 215, so the loop covers
  // the moment they meet.
  wall->transform().setEulerAngles({0, 150, 0});
  const glm::vec3 start = ball->transform().position();
  for (int i = 0; i < 60; ++i) {
    Step();
    const glm::vec3 p = ball->transform().position();
    // Height is left unchecked because the ball keeps falling and bouncing during these frames.
    ASSERT_NEAR(p.x, start.x, 1e-5f) << "frame " << i;
    ASSERT_NEAR(p.z, start.z, 1e-5f) << "frame " << i;
  }
  EXPECT_GT(wall->transform().eulerAngles().y, 215) << "the wall went past the ball";
}

TEST_F(Contact, ATakenCoinGoesAndAPooledCoinFliesFromWhereItStood) {
  eng::GameObject* coin = world->instantiate("CoinObj");
  ASSERT_NE(coin, nullptr);
  coin->transform().setPosition({0.4f, 0.2f, -1.1f});
  // With no flying coin beforehand, the one found after the contact must come from it.
  ASSERT_EQ(world->findComponent<CoinMove>(), nullptr);
  const int sounds = silent->count("hit_coin");
  ball->onTriggerEnter(*coin->getComponent<eng::Collider>());
  EXPECT_TRUE(coin->destroying());
  EXPECT_EQ(silent->count("hit_coin"), sounds + 1);
  CoinMove* flying = world->findComponent<CoinMove>();
  ASSERT_NE(flying, nullptr);
  EXPECT_EQ(flying->startPos, glm::vec3(0.4f, 0.2f, -1.1f));
  EXPECT_EQ(flying->targetPos, gp->GetCoinTarget()->position()) << "a taken coin flies to the HUD's counter";
}

// Revived where it died: 1.2 higher, at rest, invincible behind a shield that rides on the ball.
TEST_F(Contact, AReviveLiftsTheBallAndPutsTheShieldOnIt) {
  const glm::vec3 died{0.1f, 0.45f, -1.286f};
  ball->transform().setPosition(died);
  ball->m_Rigidbody->setVelocity({0, -4, 0});
  ball->gameObject().setActive(false);  // what a game over does
  ball->GetLife();
  EXPECT_TRUE(ball->gameObject().activeSelf());
  // Read before any step, so gravity has not yet acted: a ball that died at 0.45 must be at 1.65.
  const glm::vec3 at = ball->transform().position();
  EXPECT_NEAR(at.x, died.x, 1e-5f);
  EXPECT_NEAR(at.y, died.y + 1.2f, 1e-5f);
  EXPECT_NEAR(at.z, died.z, 1e-5f);
  EXPECT_EQ(ball->m_Rigidbody->velocity(), glm::vec3(0));
  EXPECT_TRUE(ball->wudi);
  EXPECT_TRUE(ball->hasShield);
  eng::GameObject* shield = ball->shieldInstance.get();
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->transform().parent(), &ball->transform());
  EXPECT_EQ(shield->transform().localPosition(), glm::vec3(0)) << "the template's own placement, under the ball";
}

}  // namespace
}  // namespace rf
