// Goal ring: cage display, the unlock sequence and the timed end of the level.
#include "game/tower/last_platform_obj.h"

#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"
#include "game/audio/sound_manager.h"
#include "game/ball/ball_controller.h"
#include "game/ball/ball_shadow.h"
#include "game/ball/touch_rotate.h"
#include "game/data/player_data.h"
#include "game/data/skin_manager.h"
#include "game/fx/pool_manager.h"
#include "game/play/game_play.h"
#include "game/services/ads_control.h"
#include "game/tower/ambient_color_set.h"
#include "game/tower/an_nui_obj.h"
#include "game/tower/rotation_math.h"

namespace rf {

void LastPlatformObj::start() {
  show = false;
  for (eng::GameObject* o : showGameObjs)
    if (o) o->setActive(false);
  // The button only serves a caged skin: without one (a reward level, every skin free) the
  // controller's own win ends the level, and a press would end it a second time.
  if (m_AnNuiObj) m_AnNuiObj->gameObject().setActive(false);
  if (m_AnNuiObj) {
    eng::Ref<LastPlatformObj> self(this);
    m_AnNuiObj->Init([self] {
      if (LastPlatformObj* p = self.get()) p->Unlock();
    });
  }
  BuildCagedBall();
}

void LastPlatformObj::BuildCagedBall() {
  if (isReward) return;
  const SkinRecord* next = SkinManager::Instance().unlockTarget;
  GamePlay* gp = level;
  if (!next || !gp || !spawnPoint) return;
  const int id = next->GetId();
  if (id < 0 || id >= static_cast<int>(gp->Data().balls.size())) return;
  eng::GameObject* ball = world().instantiateIdle(gp->Data().balls[static_cast<std::size_t>(id)]);
  if (!ball) return;
  if (auto* shadow = ball->getComponent<BallShadow>()) shadow->SetShown(false);
  spawnPoint->reserveChildren(spawnPoint->childCount() + 1);
  idleBall_ = ball->ref();
  idleBallId_ = id;
}

// The ball built ahead when it is still the caged skin's; otherwise (the target changed since)
// one built now, as the ball of the skin caged now.
eng::GameObject* LastPlatformObj::TakeCagedBall(int id) {
  GamePlay* gp = level;
  eng::GameObject* ball = idleBall_.get();
  idleBall_ = {};
  if (ball && idleBallId_ == id) {
    ball->transform().setParent(spawnPoint, false);
    ball->transform().setLocalPosition({0, 0, 0});
    ball->transform().setLocalRotation({1, 0, 0, 0});
    ball->setActive(true);
    if (auto* shadow = ball->getComponent<BallShadow>()) shadow->SetShown(true);
    return ball;
  }
  if (ball) world().destroy(ball);
  return world().instantiate(gp->Data().balls[static_cast<std::size_t>(id)], spawnPoint);
}

void LastPlatformObj::update(float dt) {
  if (!turningBack) return;
  // The drag's yaw lives on the tower above: the cage turns back to face the front in the world.
  transform().setRotation(NormalizedLerp(transform().rotation(), glm::quat(1, 0, 0, 0), 15.0f * dt));
}

void LastPlatformObj::SetColor() {
  GamePlay* gp = level;
  if (!gp || !gp->GetCurrentBgAndColor()) return;
  const auto& mats = gp->GetCurrentBgAndColor()->dibuyuanhuan;
  for (std::size_t i = 0; i < MeshRenderer.size(); ++i)
    if (MeshRenderer[i] && !mats.empty()) MeshRenderer[i]->setMaterial(mats[i % mats.size()]);
}

void LastPlatformObj::Show() {
  if (show || isReward) return;
  show = true;
  SkinRecord* next = SkinManager::Instance().unlockTarget;
  if (!next) return;
  if (m_AnNuiObj) m_AnNuiObj->gameObject().setActive(true);
  if (showGameObjs[0]) showGameObjs[0]->setActive(true);
  if (showGameObjs[1]) showGameObjs[1]->setActive(true);
  auto set = [&](std::size_t i, bool on) {
    if (showGameObjs[i]) showGameObjs[i]->setActive(on);
  };
  switch (next->GetLockNum()) {
    case 3:
      set(2, true), set(3, true), set(4, true);
      break;
    case 2:
      set(2, false), set(3, true), set(4, true);
      break;
    case 1:
      set(2, false), set(4, false), set(3, true);
      break;
    default:
      break;
  }
  GamePlay* gp = level;
  const int id = next->GetId();
  if (!gp || !spawnPoint || id < 0 || id >= static_cast<int>(gp->Data().balls.size())) return;
  eng::GameObject* ball = TakeCagedBall(id);
  if (!ball) return;
  ball->transform().setLocalPosition({0, 0, 0});
  ball->transform().setLocalRotation({1, 0, 0, 0});
  // The caged ball is scenery: it neither scores nor feeds the shadow list of the player's ball.
  if (auto* bc = ball->getComponent<BallController>()) bc->setCaged(true);
  cagedBall = ball->ref();
  if (auto* rb = ball->getComponent<eng::RigidBody>()) {
    rb->setKinematic(true);
    cagedBody = rb;
  }
}

void LastPlatformObj::FlyPadlock(std::size_t index, bool thenOpenCage) {
  eng::GameObject* lock = showGameObjs[index];
  if (!lock) return;
  eng::Ref<eng::GameObject> lockRef(lock);
  eng::Ref<LastPlatformObj> self(this);
  eng::tween::moveTo(lock->transform(), {0, 2, -1}, 0.5f).onComplete([lockRef, self, thenOpenCage] {
    eng::GameObject* l = lockRef.get();
    if (!l) return;
    const glm::vec3 at = l->transform().position();
    LastPlatformObj* p = self.get();
    if (thenOpenCage && p) {
      eng::log::debug("笼子");
      // The bars fly off and shrink away at the end of their flight (none is left in the sky).
      auto flyOff = [](eng::Transform* bar, glm::vec3 to, float seconds) {
        if (!bar) return;
        eng::Ref<eng::GameObject> ref(&bar->gameObject());
        eng::tween::moveTo(*bar, to, seconds).onComplete([ref] {
          if (eng::GameObject* b = ref.get())
            eng::tween::scaleTo(b->transform(), 0.0f, 0.2f).onComplete([ref] {
              if (eng::GameObject* gone = ref.get()) gone->setActive(false);
            });
        });
      };
      flyOff(p->c1, {1.155f, 0.224f, -0.483f}, 0.3f);
      flyOff(p->c2, {-1.8f, -0.18f, -1.625f}, 0.3f);
      flyOff(p->c3, {-0.159f, 5.251f, -0.078f}, 1.0f);
      if (eng::RigidBody* rb = p->cagedBody.get()) rb->setKinematic(false);
    }
    if (eng::GameObject* fx = PoolManager::Instance().Get("Particle_suo")) {
      fx->setActive(true);
      fx->transform().setPosition(at);
    }
    l->world().destroy(l);
  });
}

void LastPlatformObj::Unlock() {
  GamePlay* gp = level;
  if (gp && gp->GetBallController()) gp->GetBallController()->transform().setParent(&transform(), true);
  if (TouchRotate::Instance) TouchRotate::Instance->Close();
  turningBack = true;

  int n = -1;
  if (SkinRecord* next = SkinManager::Instance().unlockTarget) {
    n = next->TakeLock();
  }
  if (n == 2)
    FlyPadlock(2, false);
  else if (n == 1)
    FlyPadlock(4, false);
  else if (n == 0)
    FlyPadlock(3, true);

  if (gp && !gp->Data().Partical_win.empty()) world().instantiate(gp->Data().Partical_win);
  if (gp) gp->ShowWinMoment();
  SoundManager::Instance()->PlayAudio2("Win");

  if (PlayerData::Instance().GetCurrentLevel() % 3 == 0 && AdsControl::Instance) AdsControl::Instance->GiveBonus();
  // The padlock is taken: the win it came with is kept with it, in the same commit.
  if (gp) gp->RecordWin();
  const bool toReward = n == 0;
  world().scheduler().after(
      3.0f,
      [gp, toReward] {
        if (gp) gp->GameWin(toReward);
      },
      &gameObject());
}

}  // namespace rf
