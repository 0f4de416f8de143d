// What a level build leaves ready for play: the win burst in its pool (going back by itself),
// the effect pools filled, the sounds loaded.
#include <gtest/gtest.h>

#include "engine/render/particle_emitter.h"
#include "game/audio/sound_manager.h"
#include "game/fx/pool_manager.h"
#include "game/fx/resource_cache.h"
#include "game/play/game_play.h"
#include "tests/support/game_fixture.h"

namespace rf {
namespace {

class LevelPools : public test::GameFixture {};

TEST_F(LevelPools, TheWinBurstComesFromItsPoolAndGoesBackAfterThreeSeconds) {
  StartScene();
  const std::string& name = GamePlay::Instance->Data().Partical_win;
  const std::size_t waiting = world->poolWaiting(name);
  ASSERT_GE(waiting, 1u);
  eng::GameObject* burst = nullptr;
  for (int use = 0; use < 3; ++use) {
    SCOPED_TRACE(use);
    eng::GameObject* o = world->instantiate(name);
    ASSERT_NE(o, nullptr);
    if (burst) {
      EXPECT_EQ(o, burst);  // the same one, handed out again
    }
    burst = o;
    eng::Ref<eng::GameObject> ref = o;
    auto* e = o->getComponent<eng::ParticleEmitter>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->aliveCount(), static_cast<std::size_t>(e->desc().burstOnEnable));  // nothing left from before
    EXPECT_EQ(o->transform().position(), glm::vec3(0, 0.2f, -1.0f));
    Step(170);
    EXPECT_TRUE(ref);
    Step(20);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world->poolWaiting(name), waiting);
  }
}

TEST_F(LevelPools, EffectsAndSoundsNeedNothingBuiltOrLoadedInPlay) {
  StartScene();
  PoolManager& pools = PoolManager::Instance();
  for (const char* fx : {"Coins", "Huan", "Partical_Ring", "Partical_hitextrm", "Score", "Message"}) {
    const ObjectPool* p = pools.Find(fx);
    ASSERT_NE(p, nullptr) << fx;
    EXPECT_GE(world->poolWaiting(p->Prefab), static_cast<std::size_t>(p->MaxCount)) << fx;
  }
  // The ball's own splats are there; another skin's are not built for nothing.
  const std::string& splat = GamePlay::Instance->GetSplatEffectName();
  ASSERT_FALSE(splat.empty());
  EXPECT_GE(world->poolWaiting(splat), 20u);
  std::size_t splatPools = 0;
  for (const ObjectPool& p : pools.pools())
    if (p.Name.rfind("Splat_", 0) == 0 && world->poolSize(p.Prefab) > 0) ++splatPools;
  EXPECT_EQ(splatPools, 1u);

  const std::size_t loads = ResourceCache::Instance().loadsAttempted();
  for (const char* clip : {"hit plat", "hit glass", "hit_coin", "death", "Win"})
    SoundManager::Instance()->PlayAudio2(clip);
  EXPECT_EQ(ResourceCache::Instance().loadsAttempted(), loads);
}

}  // namespace
}  // namespace rf
