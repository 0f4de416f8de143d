// Building the tower of a normal or a reward level, in the fixed order of random draws, and
// placing the balls of a reward level.
#include "engine/physics/physics.h"
#include "game/audio/sound_manager.h"
#include "game/ball/ball_controller.h"
#include "game/ball/touch_rotate.h"
#include "game/data/player_data.h"
#include "game/data/skin_catalog.h"
#include "game/data/skin_manager.h"
#include "game/fx/pool_manager.h"
#include "game/fx/resource_cache.h"
#include "game/play/game_play.h"
#include "game/services/event_record.h"
#include "game/tower/last_platform_obj.h"
#include "game/tower/platform_decorator.h"
#include "game/tower/platform_obj.h"
#include "game/tower/ring_pitch.h"

namespace rf {
namespace {

// Everything a running level makes is built here, ahead, in pools: the level then makes and
// frees no objects. Counts are for two rings at once, since a passed ring's decorations go back
// at the end of the frame in which the next ring is decorated; a pool that still runs dry grows
// (and allocates) once.
constexpr std::size_t kRingsAtOnce = 2;

// Like the rings, effects and decorations outlive the scene they were used in: the next level
// finds them built and waiting instead of making them all again.
void Fill(eng::World& world, const std::string& name, std::size_t waiting) {
  world.keepPoolAcrossScenes(name);
  world.fillPool(name, waiting);
}

// Paint splats come one pool per skin: only the level's own balls' are filled (a skin bought
// during the level builds its new ball, and its splats, then).
bool IsSplat(std::string_view pool) {
  for (const auto& [name, colour] : SkinCatalog::Instance().splatColors())
    if (name == pool) return true;
  return false;
}

void PrepareSplats(eng::World& world, const SkinRecord* skin) {
  if (const SkinDef* def = skin ? SkinCatalog::Instance().find(skin->GetId()) : nullptr)
    PoolManager::Instance().Prepare(world, def->effectName);
}

void PrepareEffects(GamePlay& gp, const SkinRecord* player, const SkinRecord* second) {
  eng::World& world = gp.world();
  PoolManager::Instance().PrepareAll(world, IsSplat);
  PrepareSplats(world, player);
  if (second) PrepareSplats(world, second);
  // Sounds load on their first play otherwise (the cache keeps them, so this is cheap after the
  // first level).
  ResourceCache::Instance().PreloadFolder(SoundManager::ResDir);
  if (!gp.Data().Partical_win.empty()) Fill(world, gp.Data().Partical_win, 2);  // the win, and the cage opening
  Fill(world, kShieldTemplate, 2);                                              // revives
}

void PrepareDecorations(GamePlay& gp, const LevelMessage& row, int groups) {
  eng::World& world = gp.world();
  const auto perRing = [](int n) { return static_cast<std::size_t>(std::max(n, 0)) * kRingsAtOnce; };
  Fill(world, gp.Data().ZhangAiWu, perRing(groups * row.jianciMaxNum));
  if (row.yidongjianci) Fill(world, gp.Data().RotateZhangAi, perRing(1));
  if (row.yidongwall) Fill(world, gp.Data().RotateWall, perRing(1));
  if (row.wall) Fill(world, gp.Data().Wall, perRing(1));
  if (row.locked) {
    Fill(world, gp.Data().AnNui, perRing(1));
    Fill(world, gp.Data().LockedObj, perRing(1));
  }
  Fill(world, gp.Data().CoinObj, perRing(2));
}

// Each ring below the top draws only what the ring above leaves in view; the top stands whole.
void HideCoveredTops(const std::vector<PlatformObj*>& tiers) {
  for (std::size_t i = 0; i + 1 < tiers.size(); ++i) {
    tiers[i]->PrepareCovered(*tiers[i + 1], i + 2 < tiers.size() ? tiers[i + 2] : nullptr);
    tiers[i]->ShowFaces(RingFaces::UnderDeep);  // the refresh after raises the top ones
  }
}

LastPlatformObj* CreateGoalRing(GamePlay& gp) {
  eng::GameObject* goal = gp.world().instantiate(gp.Data().bottomObj, gp.Data().rotateTransform);
  if (!goal) return nullptr;
  goal->transform().setLocalPosition({0, kGoalRingHeight, 0});
  goal->transform().setLocalRotation({1, 0, 0, 0});
  auto* last = goal->getComponent<LastPlatformObj>();
  if (last) last->level = &gp;
  return last;
}
}  // namespace

void GamePlay::BuildNormalLevel() {
  const int level = PlayerData::Instance().GetCurrentLevel();
  const LevelMessage& row = RowFor(data_.levelMessage, level);
  const int groups = GroupsFor(row, level);
  m_Spawn = std::make_unique<PlatformDecorator>(*this, groups, row.jianciMaxNum, row.yidongjianci, row.wall,
                                                row.yidongwall, row.locked);
  SkinManager& skins = SkinManager::Instance();
  PrepareEffects(*this, skins.tryOnSkin ? skins.tryOnSkin : skins.currentSkin, nullptr);
  PrepareDecorations(*this, row, groups);
  lastPlatform = CreateGoalRing(*this);
  eng::Random& rnd = world().random();
  for (int i = 0; i < tier; ++i) {
    const int a = rnd.range(0, 72);
    const int r = rnd.range(0, static_cast<int>(data_.gameObjs0.size()));
    if (data_.gameObjs0.empty()) break;
    eng::GameObject* ring = world().instantiate(data_.gameObjs0[static_cast<std::size_t>(r)], data_.rotateTransform);
    if (!ring) continue;
    ring->transform().setLocalPosition({0, i * kRingPitch, 0});
    ring->transform().setLocalEulerAngles({0, a * 5.0f, 0});
    if (auto* p = ring->getComponent<PlatformObj>()) {
      p->level = this;
      p->SetPian(false);
      m_tierList.push_back(p);
    }
  }
  const float h = tier > 0 ? (tier - 1) * kRingPitch : kGoalRingHeight;
  tier = static_cast<int>(m_tierList.size());
  if (!m_tierList.empty()) {
    PlatformObj* top = m_tierList.back();
    top->SetPian(true);
    const int k = rnd.range(-1, 2);
    top->transform().setLocalEulerAngles({0, k * 90.0f + 30.0f, 0});
  }
  HideCoveredTops(m_tierList);
  RefreshRingFaces();
  transform().setPosition({0, -h, 0});
  if (EventRecord::Instance) EventRecord::Instance->EventSet("EnterGameCheck", "CreateScene");
}

void GamePlay::BuildRewardLevel() {
  m_Spawn = std::make_unique<EmptyDecorator>();
  PrepareEffects(*this, SkinManager::Instance().currentSkin, SkinManager::Instance().unlockTarget);
  lastPlatform = CreateGoalRing(*this);
  if (lastPlatform) lastPlatform->isReward = true;
  eng::Random& rnd = world().random();
  for (int i = 0; i < tier; ++i) {
    const float v = rnd.value();
    const int a = v < 0.5f ? rnd.range(0, 72) : rnd.range(0, 3);
    eng::GameObject* ring = world().instantiate(data_.rewardGameObjs, data_.rotateTransform);
    if (!ring) continue;
    ring->transform().setLocalPosition({0, i * kRingPitch, 0});
    ring->transform().setLocalEulerAngles({0, a * 5.0f, 0});
    if (auto* p = ring->getComponent<PlatformObj>()) {
      p->level = this;
      p->SetPian(false);
      m_tierList.push_back(p);
    }
  }
  tier = static_cast<int>(m_tierList.size());
  HideCoveredTops(m_tierList);
  RefreshRingFaces();
  if (!m_tierList.empty())
    for (eng::GameObject* spot : m_tierList.back()->rewardPians)
      if (spot) spot->setActive(true);
  const float h = tier > 0 ? (tier - 1) * kRingPitch : 0.0f;
  if (tier > 0) transform().setPosition({0, -h, 0});
}

void GamePlay::SpawnRewardLevelPlayers() {
  SkinManager& sm = SkinManager::Instance();
  auto templateFor = [&](SkinRecord* s) -> const std::string* {
    const int id = s ? s->GetId() : 0;
    if (id < 0 || id >= static_cast<int>(data_.balls.size())) return nullptr;
    return &data_.balls[static_cast<std::size_t>(id)];
  };
  const std::string* mainName = templateFor(sm.currentSkin);
  eng::GameObject* main = mainName ? world().instantiate(*mainName) : nullptr;
  if (!main) return;
  main->transform().setPosition({-0.9f, 1.99f, -0.87f});
  ballController = main->getComponent<BallController>();
  ballTransform = &main->transform();
  if (TouchRotate::Instance) TouchRotate::Instance->Ball = ballTransform;
  if (ballController) splatEffectName = ballController->effectName;

  if (const std::string* secondName = sm.unlockTarget ? templateFor(sm.unlockTarget) : nullptr) {
    if (eng::GameObject* second = world().instantiate(*secondName)) {
      second->transform().setPosition({0.9f, 1.99f, -0.87f});
      if (auto* bc = second->getComponent<BallController>()) secondSplatEffectName = bc->effectName;
      if (second->transform().childCount() > 0) {
        secondBallBody = second->transform().child(0);
        secondBallBody->setParent(ballTransform, true);
      }
      world().destroy(second);
    }
  }
  if (ballController) ApplyTheme(ballController->colorId);
}

}  // namespace rf
