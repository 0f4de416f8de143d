// Coin flight.
#include "game/fx/coin_move.h"

#include <algorithm>

#include "game/data/player_data.h"
#include "game/fx/pool_manager.h"
#include "game/play/game_play.h"

namespace rf {

// Flies a coin in a straight line while its child sways, spins and changes size, then pays one
// coin. Init sets up the flight and raises flying_, update advances it, and the disable and
// destroy hooks pay only while that flag is still up. A target of exactly zero means the GamePlay
// coin target, when there is one.
void CoinMove::Init(glm::vec3 start, glm::vec3 target) {
  GamePlay* gp = GamePlay::Instance;
  if (target == glm::vec3(0) && gp && gp->GetCoinTarget())
    targetPos = gp->GetCoinTarget()->position();
  else
    targetPos = target;
  if (eng::GameObject* fx = PoolManager::Instance().Get("Particle_coin")) {
    fx->setActive(true);
    fx->transform().setPosition(start);
  }
  progress = 0;
  startPos = start;
  transform().setPosition(start);
  swayRight = start.x >= 0;
  eng::Random& r = world().random();
  swayCurve.clear();
  swayCurve.addKey(0, 0);
  {
    // The two time ranges do not overlap, so the keys stay in order; the zero keys at both ends
    // start and finish the child on the straight path.
    const float t = r.range(0.2f, 0.5f);
    const float v = r.range(0.03f, 0.06f);
    swayCurve.addKey(t, v);
  }
  {
    const float t = r.range(0.6f, 0.8f);
    const float v = r.range(0.03f, 0.06f);
    swayCurve.addKey(t, v);
  }
  swayCurve.addKey(1, 0);
  flying_ = true;
  if (!gameObject().activeSelf()) gameObject().setActive(true);
}

void CoinMove::update(float dt) {
  // At 60 updates a second each adds 0.025, so the flight takes about 40 of them.
  progress += dt * 1.5f;
  // Clamped so a long last step lands on the target, not past it.
  const float t = std::clamp(progress, 0.0f, 1.0f);
  transform().setPosition(startPos + (targetPos - startPos) * t);
  if (child) {
    const float a = swayCurve.evaluate(progress);
    childOffset.x = swayRight ? a : -a;
    child->rotate({0, 1, 0}, 30.0f, eng::Space::Self);
    child->setLocalPosition(childOffset);
    child->setLocalScale(glm::vec3(1) + (targetScale - glm::vec3(1)) * t);
  }
  if (progress >= 1.0f) {
    progress = 0;
    // Lowered before paying: switching the object off below runs onDisable, which would otherwise
    // pay again.
    flying_ = false;
    if (GamePlay::Instance) {
      GamePlay::Instance->AddCoins(&gameObject());
    } else {
      PlayerData::Instance().AddCoins(1);
      gameObject().setActive(false);
    }
  }
}

void CoinMove::onDisable() { PayCutFlight(); }
void CoinMove::onDestroy() { PayCutFlight(); }

// Straight to the player's record: the HUD may be going with the scene.
void CoinMove::PayCutFlight() {
  if (!flying_) return;
  flying_ = false;
  progress = 0;
  PlayerData::Instance().AddCoins(1);
}

}  // namespace rf
