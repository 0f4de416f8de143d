// One pooled tween: what it drives, its timing and its callbacks. Private to the tween module.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <variant>

#include "engine/tween/tween.h"

namespace eng {

enum class TweenKind : std::uint8_t { Position, LocalPosition, LocalScale, Value };

struct TweenSlot {
  std::uint32_t generation = 1;  // bumped on release, so stale handles miss
  bool alive = false;
  bool started = false;  // the start value was captured (after the delay)
  bool relative = false;
  bool unscaled = false;
  TweenKind kind = TweenKind::Value;
  std::uint8_t mask = 0;  // transform components written (bit 0 = x)
  std::uint8_t dims = 0;  // value components
  Ease ease = Ease::OutQuad;
  LoopMode loopMode = LoopMode::Restart;
  int loops = 1;  // -1 = endless
  std::int64_t cycle = 0;
  float duration = 0;
  float delayLeft = 0;
  float elapsed = 0;           // inside the current cycle
  std::uint64_t bornPass = 0;  // created during this advance: wait for the next one
  glm::vec4 from{0.0f};
  glm::vec4 to{0.0f};
  Transform* transform = nullptr;
  GameObject* owner = nullptr;
  std::weak_ptr<const void> ownerLife;
  // A value tween's setter, kept with the type it was given (no adapter around it).
  std::variant<std::monostate, InlineFunction<void(float)>, TweenSetter<glm::vec2>, TweenSetter<glm::vec3>,
               TweenSetter<glm::vec4>>
      setter;
  TweenCallback onComplete;
};

}  // namespace eng
