// Ball contact rules, squash and blink.
#include "game/ball/ball_controller.h"

#include <cmath>
#include <string_view>

#include "engine/physics/physics.h"
#include "game/audio/sound_manager.h"
#include "game/fx/coin_move.h"
#include "game/fx/pool_manager.h"
#include "game/play/game_play.h"
#include "game/play/global.h"
#include "game/tower/ambient_color_set.h"
#include "game/tower/an_nui_obj.h"
#include "game/tower/platform_obj.h"
#include "game/tower/ring_tags.h"

namespace rf {
namespace {
// Turns the ball's physics contacts into bounces, ring breaks, button presses, coin pickups and
// game over. The contact callbacks act at once on score, sound and effects, but for the ball's
// looks they only set flags: squashing and wudi are played out by update() over the following
// frames. Bounce() sets jumping and fixedUpdate() clears it, so several contacts reported between
// two fixed updates give a single impulse and one sound.
eng::PhysicsWorld* Physics(eng::World& w) { return w.system<eng::PhysicsWorld>(); }

void PlaceEffect(std::string_view pool, glm::vec3 at) {
  if (eng::GameObject* fx = PoolManager::Instance().Get(pool)) {
    fx->setActive(true);
    fx->transform().setPosition(at);
  }
}
}  // namespace

void BallController::fixedUpdate(float) { jumping = false; }

void BallController::Bounce() {
  if (jumping) return;
  SoundManager::Instance()->PlayAudio("hit plat");
  if (m_Rigidbody) {
    // The fall speed is dropped first, so each bounce leaves with the same upward impulse however
    // far the ball fell.
    m_Rigidbody->setVelocity({0, 0, 0});
    m_Rigidbody->addImpulse({0, jumpForce, 0});
  }
  jumping = true;
  if (aniTransform) squashing = true;
}

void BallController::onCollisionStart(const eng::Collision& c) {
  eng::GameObject* hit = c.gameObject;
  if (!hit) return;
  GamePlay* gp = GamePlay::Instance;
  eng::PhysicsWorld* phys = Physics(world());
  const glm::vec3 pos = transform().position();
  // Returns before the ring, score and button code, so a caged ball touching a button bounces
  // without calling Hit().
  if (caged_) {
    if (hit->compareTag(tags::kPlatform) || hit->compareTag(tags::kHopPlatform) || hit->compareTag(tags::kAnNui))
      Bounce();
    return;
  }
  if (hit->compareTag(tags::kPlatform)) {
    // The contact only says which piece was touched; the ray finds the point straight below the
    // ball's centre. GetPa gets that point only if the nearest thing below is a platform too,
    // while the bounce happens either way.
    auto ray = phys ? phys->raycast(pos, {0, -1, 0}, 1024.0f, eng::kDefaultRaycastMask) : std::nullopt;
    if (ray && ray->collider && ray->collider->gameObject().compareTag(tags::kPlatform) && gp) gp->GetPa(ray->point);
    Bounce();
  } else if (hit->compareTag(tags::kHopPlatform)) {
    auto ray = phys ? phys->raycast(pos, {0, -1, 0}, INFINITY, eng::kDefaultRaycastMask) : std::nullopt;
    if (!ray) return;
    eng::Transform* parent = hit->transform().parent();
    PlatformObj* ring = parent ? parent->gameObject().getComponent<PlatformObj>() : nullptr;
    if (!ring) return;
    // A locked ring behaves like a solid platform: it takes the mark and the bounce, and is not
    // cleared.
    if (ring->locked) {
      if (gp) gp->GetPa(ray->point);
      Bounce();
      return;
    }
    SoundManager::Instance()->PlayAudio2("hit glass");
    // A ring that does not turn can be broken perfectly: a landing point 0.15 from a spot counts,
    // one 0.25 away does not. The return at the first match keeps the ring from being cleared and
    // scored a second time below.
    if (!ring->turn) {
      for (eng::GameObject* spot : ring->pians) {
        if (!spot) continue;
        if (glm::distance(spot->transform().position(), ray->point) < 0.2f) {
          PlaceEffect("Partical_hitextrm", ray->point);
          ring->Clear();
          if (gp) gp->PerfectUp();
          Global::Shake();
          return;
        }
      }
    }
    if (gp && gp->GetCurrentBgAndColor()) PlaceEffect(gp->GetCurrentBgAndColor()->preName, ray->point);
    ring->Clear();
    if (gp) gp->NormalUp();
    Global::Shake();
  } else if (hit->compareTag(tags::kAnNui)) {
    Bounce();
    if (auto* an = hit->getComponent<AnNuiObj>()) an->Hit();
  }
}

void BallController::onTriggerEnter(eng::Collider& trigger) {
  if (caged_) return;
  eng::GameObject& obj = trigger.gameObject();
  if (obj.compareTag(tags::kCoins)) {
    SoundManager::Instance()->PlayAudio2("hit_coin");
    if (eng::GameObject* flying = PoolManager::Instance().Get("Coins"))
      if (auto* cm = flying->getComponent<CoinMove>()) cm->Init(obj.transform().position(), {0, 0, 0});
    world().destroy(&obj);
    // While wudi is set the contact is ignored altogether, so it costs neither the shield nor the
    // game.
    Global::Shake();
  } else if (obj.compareTag(tags::kZhangAi) && !wudi) {
    if (hasShield) {
      if (eng::GameObject* s = shieldInstance.get()) {
        world().destroy(s);
        world().destroy(&obj);
      }
      // The shield takes one hit and then hands over to the wudi period, which covers contacts
      // that follow right after.
      hasShield = false;
      wudi = true;
      return;
    }
    if (GamePlay::Instance) GamePlay::Instance->GameOver(&obj);
    Global::Shake();
  }
}

void BallController::update(float dt) {
  if (squashing) {
    squashTime += dt;
    if (squashTime > 0.8f) {
      if (aniTransform) aniTransform->setLocalScale({1, 1, 1});
      squashTime = 0;
      squashing = false;
      return;  // the blink waits for the next frame
    }
    const float x = donghuaAnimation.evaluate(squashTime);
    // Width and height always add up to 2, so a curve value of 1.2 gives a height of 0.8.
    squashScale = {x, 2.0f - x, squashScale.z};
    if (aniTransform) aniTransform->setLocalScale(squashScale);
  }
  if (wudi) {
    wudiTime += dt;
    // The level needs 0.1 s to cross between 0 and 1, so the body switches between shown and
    // hidden about every tenth of a second.
    const float step = dt * 10.0f;
    if (blinkShown) {
      blinkLevel -= step;
      if (blinkLevel <= 0) {
        if (bodyObj) bodyObj->setActive(false);
        blinkShown = false;
      }
    } else {
      blinkLevel += step;
      if (blinkLevel >= 1) {
        if (bodyObj) bodyObj->setActive(true);
        blinkShown = true;
      }
    }
    if (wudiTime > 1.5f) {
      // The period can end in a hidden phase, so the body is switched on whatever the blink was
      // doing.
      if (bodyObj) bodyObj->setActive(true);
      wudiTime = 0;
      wudi = false;
    }
  }
}

// Brings the ball back 1.2 units higher and at rest, so it falls anew instead of keeping its old
// speed. wudi protects it first; the shield is still there for the first hit after that.
void BallController::GetLife() {
  gameObject().setActive(true);
  transform().translate({0, 1.2f, 0}, eng::Space::World);
  wudi = true;
  if (m_Rigidbody) m_Rigidbody->setVelocity({0, 0, 0});
  hasShield = true;
  if (!shieldObj.empty()) {
    if (eng::GameObject* s = world().instantiate(shieldObj)) {
      s->transform().setParent(&transform(), false);
      shieldInstance = s->ref();
    }
  }
}

void BallController::onDestroy() {
  m_Rigidbody = nullptr;
  aniTransform = nullptr;
  donghuaAnimation.clear();
}

}  // namespace rf
