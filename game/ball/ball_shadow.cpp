// Shadow placement by a downward ray and the ball's roll.
#include "game/ball/ball_shadow.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "game/ball/touch_rotate.h"
#include "game/play/game_play.h"

namespace rf {

// Keeps a shadow object on the surface under the ball, and enters the ball in TouchRotate's list
// so that drags roll it through RotateBall(). The list holds plain pointers, so onDestroy() must
// take this one out before the component goes.
void BallShadow::onCreate() {
  GamePlay* gp = GamePlay::Instance;
  if (gp && !gp->Data().shadow.empty())
    if (eng::GameObject* s = world().instantiate(gp->Data().shadow)) shadowObject = s->ref();
  if (TouchRotate::Instance) TouchRotate::Instance->rotateBalls.push_back(this);
}

void BallShadow::update(float) {
  eng::GameObject* shadow = shadowObject.get();
  if (!shadow) return;
  // If the ray finds nothing, the shadow stays where it was and takes its near size.
  float distance = 0;
  if (auto* phys = world().system<eng::PhysicsWorld>())
    if (auto hit = phys->raycast(transform().position(), {0, -1, 0}, INFINITY, m_LayerMask)) {
      shadow->transform().setPosition(hit->point + shadowTempPos);
      distance = hit->distance;
    }
  // The size stops growing at a distance of 2; at 1 the factor is 0.5, which gives 0.3 with the
  // default scales.
  const float t = std::clamp(distance * 0.5f, 0.0f, 1.0f);
  shadow->transform().setLocalScale(nearScale + (farScale - nearScale) * t);
}

void BallShadow::RotateBall(float delta) {
  transform().rotate({0, 0, 1}, world().time().deltaTime * delta * 35.0f, eng::Space::Self);
}

void BallShadow::SetShown(bool shown) {
  if (eng::GameObject* s = shadowObject.get()) s->setActive(shown);
  if (!TouchRotate::Instance) return;
  auto& list = TouchRotate::Instance->rotateBalls;
  // Removing before adding keeps one entry per ball, even when it is shown twice in a row; a
  // double entry would roll it twice as far.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (shown) list.push_back(this);
}

void BallShadow::onDestroy() {
  if (TouchRotate::Instance) {
    auto& list = TouchRotate::Instance->rotateBalls;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  if (eng::GameObject* s = shadowObject.get()) world().destroy(s);
}

}  // namespace rf
