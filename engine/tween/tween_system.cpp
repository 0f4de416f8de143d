// The tween pool and its per-frame advance.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <new>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_slot.h"

namespace eng {

namespace {

glm::vec3 readTransform(const TweenSlot& s) {
  switch (s.kind) {
    case TweenKind::Position:
      return s.transform->position();
    case TweenKind::LocalPosition:
      return s.transform->localPosition();
    case TweenKind::LocalScale:
      return s.transform->localScale();
    case TweenKind::Value:
      break;
  }
  return glm::vec3(0.0f);
}

void apply(TweenSlot& s, const glm::vec4& v) {
  if (s.kind == TweenKind::Value) {
    switch (s.setter.index()) {
      case 1:
        std::get<1>(s.setter)(v.x);
        break;
      case 2:
        std::get<2>(s.setter)(glm::vec2(v));
        break;
      case 3:
        std::get<3>(s.setter)(glm::vec3(v));
        break;
      case 4:
        std::get<4>(s.setter)(v);
        break;
      default:
        break;
    }
    return;
  }
  // Unselected components keep their current value, so one-axis tweens leave the rest alone.
  glm::vec3 p = readTransform(s);
  for (int i = 0; i < 3; ++i)
    if (s.mask & (1u << i)) p[i] = v[i];
  switch (s.kind) {
    case TweenKind::Position:
      s.transform->setPosition(p);
      break;
    case TweenKind::LocalPosition:
      s.transform->setLocalPosition(p);
      break;
    case TweenKind::LocalScale:
      s.transform->setLocalScale(p);
      break;
    case TweenKind::Value:
      break;
  }
}

}  // namespace

struct TweenSystem::SlotRoom {
  alignas(TweenSlot) unsigned char bytes[sizeof(TweenSlot)];
};

TweenSystem::TweenSystem(std::size_t capacity) {
  while (this->capacity() < capacity) grow();
}

TweenSystem::~TweenSystem() {
  for (std::uint32_t i = 0; i < used_; ++i) at(i).~TweenSlot();
}

void TweenSystem::grow() {
  chunks_.push_back(std::unique_ptr<SlotRoom[]>(new SlotRoom[kChunk]));
  // Releases during the advance then never reallocate the free list.
  free_.reserve(capacity());
}

TweenSlot& TweenSystem::at(std::uint32_t index) const {
  return *std::launder(reinterpret_cast<TweenSlot*>(chunks_[index / kChunk][index % kChunk].bytes));
}

TweenSlot* TweenSystem::find(std::uint32_t index, std::uint32_t generation) const {
  if (index >= used_) return nullptr;
  TweenSlot& s = at(index);
  return s.alive && s.generation == generation ? &s : nullptr;
}

std::uint32_t TweenSystem::acquire() {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    if (used_ == capacity()) grow();
    new (chunks_[used_ / kChunk][used_ % kChunk].bytes) TweenSlot{};
    index = used_++;
  }
  TweenSlot& s = at(index);
  const std::uint32_t generation = s.generation;
  s = TweenSlot{};
  s.generation = generation;
  s.alive = true;
  s.bornPass = advancing_ ? pass_ : 0;
  ++alive_;
  return index;
}

void TweenSystem::release(TweenSlot& s, std::uint32_t index) {
  s.alive = false;
  ++s.generation;
  s.setter = std::monostate{};
  s.onComplete = nullptr;
  s.ownerLife.reset();
  s.transform = nullptr;
  s.owner = nullptr;
  free_.push_back(index);
  --alive_;
}

Tween TweenSystem::handle(std::uint32_t index) { return Tween(life_, this, index, at(index).generation); }

Tween TweenSystem::animate(Transform& target, TweenProperty property, unsigned mask, const glm::vec3& to,
                           float seconds) {
  const std::uint32_t index = acquire();
  TweenSlot& s = at(index);
  s.kind = property == TweenProperty::Position        ? TweenKind::Position
           : property == TweenProperty::LocalPosition ? TweenKind::LocalPosition
                                                      : TweenKind::LocalScale;
  s.mask = static_cast<std::uint8_t>(mask & 7u);
  s.dims = 3;
  s.to = glm::vec4(to, 0.0f);
  s.duration = std::max(0.0f, seconds);
  s.transform = &target;
  s.owner = &target.gameObject();
  s.ownerLife = s.owner->lifeToken();
  return handle(index);
}

template <class Setter>
Tween TweenSystem::startValue(GameObject& owner, const glm::vec4& from, const glm::vec4& to, int dims, float seconds,
                              Setter&& setter) {
  assert(setter);
  const std::uint32_t index = acquire();
  TweenSlot& s = at(index);
  s.kind = TweenKind::Value;
  s.dims = static_cast<std::uint8_t>(dims);
  s.from = from;
  s.to = to;
  s.duration = std::max(0.0f, seconds);
  s.owner = &owner;
  s.ownerLife = owner.lifeToken();
  s.setter.emplace<std::decay_t<Setter>>(std::forward<Setter>(setter));
  return handle(index);
}

Tween TweenSystem::animateValue(GameObject& owner, const glm::vec4& from, const glm::vec4& to, int dims, float seconds,
                                TweenSetter<glm::vec4> setter) {
  return startValue(owner, from, to, dims, seconds, std::move(setter));
}
Tween TweenSystem::animateValue(GameObject& owner, float from, float to, float seconds,
                                InlineFunction<void(float)> setter) {
  return startValue(owner, glm::vec4(from, 0, 0, 0), glm::vec4(to, 0, 0, 0), 1, seconds, std::move(setter));
}
Tween TweenSystem::animateValue(GameObject& owner, const glm::vec2& from, const glm::vec2& to, float seconds,
                                TweenSetter<glm::vec2> setter) {
  return startValue(owner, glm::vec4(from, 0, 0), glm::vec4(to, 0, 0), 2, seconds, std::move(setter));
}
Tween TweenSystem::animateValue(GameObject& owner, const glm::vec3& from, const glm::vec3& to, float seconds,
                                TweenSetter<glm::vec3> setter) {
  return startValue(owner, glm::vec4(from, 0), glm::vec4(to, 0), 3, seconds, std::move(setter));
}

void TweenSystem::cancelAll(const GameObject& owner) {
  for (std::uint32_t i = 0; i < used_; ++i) {
    TweenSlot& s = at(i);
    if (s.alive && s.owner == &owner && !s.ownerLife.expired()) release(s, i);
  }
}

void TweenSystem::clear() {
  for (std::uint32_t i = 0; i < used_; ++i)
    if (at(i).alive) release(at(i), i);
}

void TweenSystem::step(TweenSlot& s, std::uint32_t index, float dt, TweenCallback& done) {
  const std::uint32_t generation = s.generation;
  if (s.delayLeft > 0) {
    s.delayLeft -= dt;
    if (s.delayLeft > 0) return;
    dt = -s.delayLeft;  // the rest of the frame already counts towards the tween
    s.delayLeft = 0;
  }
  if (!s.started) {
    s.started = true;
    if (s.kind != TweenKind::Value) {
      s.from = glm::vec4(readTransform(s), 0.0f);
      if (s.relative) s.to += s.from;
    }
  }

  bool finished = false;
  if (s.duration <= 0) {
    finished = true;
    if (s.loopMode == LoopMode::PingPong && s.loops > 0) s.cycle = s.loops - 1;
  } else {
    s.elapsed += dt;
    if (s.elapsed >= s.duration) {
      const double whole = std::floor(static_cast<double>(s.elapsed) / s.duration);
      if (s.loops > 0 && static_cast<double>(s.cycle) + whole >= s.loops) {
        finished = true;
        s.cycle = s.loops - 1;
        s.elapsed = s.duration;
      } else {
        s.cycle += static_cast<std::int64_t>(whole);
        s.elapsed = std::max(0.0f, static_cast<float>(s.elapsed - whole * s.duration));
      }
    }
  }

  const float t = finished ? 1.0f : s.elapsed / s.duration;
  const bool backward = s.loopMode == LoopMode::PingPong && (s.cycle & 1) == 1;
  const float e = evaluateEase(s.ease, backward ? 1.0f - t : t);
  // This form returns `from` and `to` exactly at e = 0 and e = 1.
  apply(s, s.from * (1.0f - e) + s.to * e);

  // A setter may have cancelled this tween (and the slot may already hold a new one).
  if (finished && s.alive && s.generation == generation) {
    done = std::move(s.onComplete);
    release(s, index);
  }
}

void TweenSystem::lateUpdate(World& world, float dt, float unscaledDt) {
  if (alive_ == 0) return;
  // The host holding the screen freezes real-time tweens too, like the scheduler's waits.
  if (world.time().applicationPaused) unscaledDt = 0;
  ++pass_;
  advancing_ = true;
  // `used_` may grow while completions start tweens; those wait for the next frame (bornPass).
  for (std::uint32_t i = 0; i < used_; ++i) {
    TweenSlot& s = at(i);
    if (!s.alive || s.bornPass == pass_) continue;
    if (s.ownerLife.expired() || s.owner->destroying()) {
      release(s, i);  // the object went: silently, no completion
      continue;
    }
    const float d = s.unscaled ? unscaledDt : dt;
    if (d <= 0) continue;  // paused: nothing moves, nothing starts
    TweenCallback done;
    step(s, i, d, done);
    if (done) done();
  }
  advancing_ = false;
}

}  // namespace eng
