// The fluent tween API: handle settings and the move / scale / value entry points.
#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_slot.h"

namespace eng {

TweenSlot* Tween::slot() const {
  if (!system_ || life_.expired()) return nullptr;
  return system_->find(index_, generation_);
}

Tween Tween::ease(Ease e) const {
  if (TweenSlot* s = slot()) s->ease = e;
  return *this;
}

Tween Tween::delay(float seconds) const {
  if (TweenSlot* s = slot(); s && !s->started) s->delayLeft = std::max(0.0f, seconds);
  return *this;
}

Tween Tween::loops(int cycles, LoopMode mode) const {
  if (TweenSlot* s = slot()) {
    s->loops = cycles < 0 ? -1 : std::max(1, cycles);
    s->loopMode = mode;
  }
  return *this;
}

Tween Tween::relative() const {
  if (TweenSlot* s = slot(); s && !s->started && s->kind != TweenKind::Value) s->relative = true;
  return *this;
}

Tween Tween::unscaled() const {
  if (TweenSlot* s = slot()) s->unscaled = true;
  return *this;
}

Tween Tween::onComplete(TweenCallback fn) const {
  if (TweenSlot* s = slot()) s->onComplete = std::move(fn);
  return *this;
}

void Tween::cancel() const {
  if (TweenSlot* s = slot()) system_->release(*s, index_);
}

bool Tween::active() const { return slot() != nullptr; }

namespace tween {

namespace {

TweenSystem* systemOf(GameObject& owner) {
  TweenSystem* sys = owner.world().system<TweenSystem>();
  if (!sys) log::error("tween: the world has no TweenSystem; no tween for '" + owner.name() + "'");
  return sys;
}

Tween transformTween(Transform& t, TweenProperty property, unsigned mask, const glm::vec3& to, float seconds) {
  TweenSystem* sys = systemOf(t.gameObject());
  return sys ? sys->animate(t, property, mask, to, seconds) : Tween();
}

constexpr unsigned kXYZ = 7;

}  // namespace

Tween moveTo(Transform& t, const glm::vec3& position, float seconds) {
  return transformTween(t, TweenProperty::Position, kXYZ, position, seconds);
}
Tween moveLocalTo(Transform& t, const glm::vec3& localPosition, float seconds) {
  return transformTween(t, TweenProperty::LocalPosition, kXYZ, localPosition, seconds);
}
Tween moveBy(Transform& t, const glm::vec3& delta, float seconds) { return moveTo(t, delta, seconds).relative(); }
Tween moveLocalBy(Transform& t, const glm::vec3& delta, float seconds) {
  return moveLocalTo(t, delta, seconds).relative();
}
Tween moveX(Transform& t, float x, float seconds) {
  return transformTween(t, TweenProperty::Position, 1, glm::vec3(x, 0, 0), seconds);
}
Tween moveY(Transform& t, float y, float seconds) {
  return transformTween(t, TweenProperty::Position, 2, glm::vec3(0, y, 0), seconds);
}
Tween moveZ(Transform& t, float z, float seconds) {
  return transformTween(t, TweenProperty::Position, 4, glm::vec3(0, 0, z), seconds);
}
Tween moveLocalX(Transform& t, float x, float seconds) {
  return transformTween(t, TweenProperty::LocalPosition, 1, glm::vec3(x, 0, 0), seconds);
}
Tween moveLocalY(Transform& t, float y, float seconds) {
  return transformTween(t, TweenProperty::LocalPosition, 2, glm::vec3(0, y, 0), seconds);
}
Tween moveLocalZ(Transform& t, float z, float seconds) {
  return transformTween(t, TweenProperty::LocalPosition, 4, glm::vec3(0, 0, z), seconds);
}
Tween scaleTo(Transform& t, const glm::vec3& scale, float seconds) {
  return transformTween(t, TweenProperty::LocalScale, kXYZ, scale, seconds);
}
Tween scaleTo(Transform& t, float uniformScale, float seconds) { return scaleTo(t, glm::vec3(uniformScale), seconds); }

Tween value(GameObject& owner, float from, float to, float seconds, InlineFunction<void(float)> setter) {
  TweenSystem* sys = systemOf(owner);
  return sys ? sys->animateValue(owner, from, to, seconds, std::move(setter)) : Tween();
}
Tween value(GameObject& owner, const glm::vec2& from, const glm::vec2& to, float seconds,
            TweenSetter<glm::vec2> setter) {
  TweenSystem* sys = systemOf(owner);
  return sys ? sys->animateValue(owner, from, to, seconds, std::move(setter)) : Tween();
}
Tween value(GameObject& owner, const glm::vec3& from, const glm::vec3& to, float seconds,
            TweenSetter<glm::vec3> setter) {
  TweenSystem* sys = systemOf(owner);
  return sys ? sys->animateValue(owner, from, to, seconds, std::move(setter)) : Tween();
}
Tween value(GameObject& owner, const glm::vec4& from, const glm::vec4& to, float seconds,
            TweenSetter<glm::vec4> setter) {
  TweenSystem* sys = systemOf(owner);
  return sys ? sys->animateValue(owner, from, to, 4, seconds, std::move(setter)) : Tween();
}

void cancelAll(GameObject& owner) {
  if (TweenSystem* sys = owner.world().system<TweenSystem>()) sys->cancelAll(owner);
}

}  // namespace tween
}  // namespace eng
