// Drag turning with the wall snap.
#include "game/ball/touch_rotate.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "game/ball/ball_shadow.h"

namespace rf {

// Turns a horizontal drag into a turn of the target and a roll of the listed balls. Each update
// first probes both sides of Ball, then applies the pointer's movement since the last update: a
// free side turns the target, a blocked one snaps the controller against the wall that was hit.
void TouchRotate::onCreate() { Instance = this; }

void TouchRotate::onDestroy() {
  // Clears the pointer only if it is still this object, so a newer instance stays registered.
  if (Instance == this) Instance = nullptr;
}

void TouchRotate::OnPointerDown(glm::vec2 pointer) {
  if (isDown) return;
  isDown = true;
  if (fristAction) {
    // Moved out and cleared before the call, so it runs once and may set a new action while
    // running.
    auto action = std::move(fristAction);
    fristAction = nullptr;
    action();
  }
  lastPointer = {pointer, 0};
}

void TouchRotate::OnPointerUp() { isDown = false; }

void TouchRotate::RotateBalls(float delta) {
  for (std::size_t i = 0; i < rotateBalls.size(); ++i) rotateBalls[i]->RotateBall(delta);
}

void TouchRotate::update(float) {
  if (world().time().timeScale == 0 || !Ball) return;
  auto* phys = world().system<eng::PhysicsWorld>();
  const glm::vec3 from = Ball->position();
  if (phys) {
    if (auto h = phys->raycast(from, {1, 0, 0}, rightLeftLineDis, LayerMask)) {
      rightClear = false;
      hit = h->collider->gameObject().ref();
    } else {
      rightClear = true;
    }
    if (auto h = phys->raycast(from, {-1, 0, 0}, rightLeftLineDis, LayerMask)) {
      leftClear = false;
      hit = h->collider->gameObject().ref();
    } else {
      leftClear = true;
    }
  }
  if (!isDown) return;
  const glm::vec2 pointer = world().input().pointerPosition();
  const float delta = std::clamp(pointer.x - lastPointer.x, -20.0f, 20.0f);
  rightLeftLineDis = std::clamp(0.2f * delta, 0.4f, 2.0f);
  if (delta != 0 && target) {
    // A drag to the right lowers the target's y angle and is checked against the left ray; a drag
    // to the left is the mirror case.
    const bool clear = delta > 0 ? leftClear : rightClear;
    const float snap = delta > 0 ? 195.0f : 160.0f;
    if (clear) {
      glm::vec3 e = target->localEulerAngles();
      e.y -= delta * speed;
      target->setLocalEulerAngles(e);
      RotateBalls(delta);
    } else if (eng::GameObject* wall = hit.get()) {
      if (controller) {
        const float c = wall->transform().eulerAngles().y;
        glm::vec3 e = controller->eulerAngles();
        // Shifts the controller by the wall's distance from the snap angle: with the wall at 30,
        // the controller at 10 and a snap of 195, it goes to 175.
        e.y = e.y - c + snap;
        controller->setEulerAngles(e);
      }
    }
  }
  lastPointer = {pointer, 0};
}

}  // namespace rf
