// Tweens: timed moves, scales and value animations of objects with easing, delay, loops and a
// completion. Run by the TweenSystem after the components' update, on scaled time by default.
#pragma once
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/inline_function.h"
#include "engine/core/world.h"

namespace eng {

class GameObject;
class Transform;

enum class Ease {
  Linear,
  InQuad,
  OutQuad,  // the default
  InOutQuad,
  InSine,
  OutSine,
  InOutSine,
  InBack,  // back easings overshoot by the usual 1.70158
  OutBack,
  InOutBack,
};

// Eased progress for `t` in [0, 1]; exactly 0 at 0 and exactly 1 at 1.
float evaluateEase(Ease ease, float t);

enum class LoopMode {
  Restart,   // every cycle runs from start to end
  PingPong,  // odd cycles run back from end to start
};

// Which placement of a transform a transform tween drives.
enum class TweenProperty { Position, LocalPosition, LocalScale };

// The length a tween takes when none is given, in seconds.
inline constexpr float kDefaultTweenSeconds = 1.0f;

// Callbacks live inside the tween's pooled record: a tween made while a level runs allocates
// nothing as long as its captures fit (a completion: two Refs and a flag).
using TweenCallback = InlineFunction<void(), 64>;
template <class Value>
using TweenSetter = InlineFunction<void(const Value&)>;

class TweenSystem;
struct TweenSlot;

// A handle to a tween: configure it right after creation (before the next tween advance).
// Every call on a tween that has ended, or on an empty handle, does nothing.
class Tween {
 public:
  Tween() = default;

  Tween ease(Ease e) const;
  Tween delay(float seconds) const;  // once, before the first cycle
  // `cycles` runs in all (1 = once, -1 = endless). A completion runs after the last one.
  Tween loops(int cycles, LoopMode mode = LoopMode::Restart) const;
  Tween loopPingPong() const { return loops(-1, LoopMode::PingPong); }
  // The target of a transform tween becomes an offset from the value the tween starts from.
  Tween relative() const;
  Tween unscaled() const;  // count real time: runs while the time scale is 0
  // Runs once when the last cycle ends; never when the tween is cancelled or its object goes.
  Tween onComplete(TweenCallback fn) const;

  void cancel() const;  // silently: no completion
  bool active() const;
  explicit operator bool() const { return active(); }

 private:
  friend class TweenSystem;
  Tween(std::weak_ptr<const void> system, TweenSystem* sys, std::uint32_t index, std::uint32_t generation)
      : life_(std::move(system)), system_(sys), index_(index), generation_(generation) {}
  TweenSlot* slot() const;

  std::weak_ptr<const void> life_;  // the system's, so a handle outliving its world is harmless
  TweenSystem* system_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

// Owns every running tween in a pool; advancing them does not allocate.
class TweenSystem : public System {
 public:
  explicit TweenSystem(std::size_t capacity = 256);
  ~TweenSystem() override;

  void lateUpdate(World& world, float dt, float unscaledDt) override;

  // Drives the components of `property` selected by `mask` (bit 0 = x, 1 = y, 2 = z) to `target`.
  Tween animate(Transform& target, TweenProperty property, unsigned mask, const glm::vec3& to, float seconds);
  // Calls `setter` with values from `from` to `to` (the first `dims` components matter);
  // the tween dies with `owner`.
  Tween animateValue(GameObject& owner, const glm::vec4& from, const glm::vec4& to, int dims, float seconds,
                     TweenSetter<glm::vec4> setter);
  // The same for one, two or three components, handed to the setter as they are.
  Tween animateValue(GameObject& owner, float from, float to, float seconds, InlineFunction<void(float)> setter);
  Tween animateValue(GameObject& owner, const glm::vec2& from, const glm::vec2& to, float seconds,
                     TweenSetter<glm::vec2> setter);
  Tween animateValue(GameObject& owner, const glm::vec3& from, const glm::vec3& to, float seconds,
                     TweenSetter<glm::vec3> setter);

  void cancelAll(const GameObject& owner);
  void clear();
  std::size_t activeCount() const { return alive_; }
  std::size_t capacity() const { return chunks_.size() * kChunk; }

 private:
  friend class Tween;
  static constexpr std::size_t kChunk = 64;
  TweenSlot& at(std::uint32_t index) const;
  TweenSlot* find(std::uint32_t index, std::uint32_t generation) const;
  std::uint32_t acquire();
  void release(TweenSlot& s, std::uint32_t index);
  void grow();
  Tween handle(std::uint32_t index);
  template <class Setter>
  Tween startValue(GameObject& owner, const glm::vec4& from, const glm::vec4& to, int dims, float seconds,
                   Setter&& setter);
  // Advances one tween; when it ends, its completion is moved into `done` for the caller to run.
  void step(TweenSlot& s, std::uint32_t index, float dt, TweenCallback& done);

  // Chunks keep slots in place while a callback creates tweens and the pool grows. A slot is
  // made when first handed out: the room for those never used is never written (each page
  // first written costs a fault at start-up).
  struct SlotRoom;
  std::vector<std::unique_ptr<SlotRoom[]>> chunks_;
  std::vector<std::uint32_t> free_;
  std::uint32_t used_ = 0;  // slots ever handed out (iteration bound)
  std::size_t alive_ = 0;
  std::uint64_t pass_ = 0;
  bool advancing_ = false;
  std::shared_ptr<const void> life_ = std::make_shared<char>();
};

// The fluent entry points. Each finds the TweenSystem of the target's world; without one it logs
// an error and returns an empty handle. Positions in world units, scales as factors, seconds.
namespace tween {

Tween moveTo(Transform& t, const glm::vec3& position, float seconds = kDefaultTweenSeconds);
Tween moveLocalTo(Transform& t, const glm::vec3& localPosition, float seconds = kDefaultTweenSeconds);
Tween moveBy(Transform& t, const glm::vec3& delta, float seconds = kDefaultTweenSeconds);
Tween moveLocalBy(Transform& t, const glm::vec3& delta, float seconds = kDefaultTweenSeconds);
// One axis only, the others are left to whatever else moves the object (use .relative() for "by").
Tween moveX(Transform& t, float x, float seconds = kDefaultTweenSeconds);
Tween moveY(Transform& t, float y, float seconds = kDefaultTweenSeconds);
Tween moveZ(Transform& t, float z, float seconds = kDefaultTweenSeconds);
Tween moveLocalX(Transform& t, float x, float seconds = kDefaultTweenSeconds);
Tween moveLocalY(Transform& t, float y, float seconds = kDefaultTweenSeconds);
Tween moveLocalZ(Transform& t, float z, float seconds = kDefaultTweenSeconds);
Tween scaleTo(Transform& t, const glm::vec3& scale, float seconds = kDefaultTweenSeconds);
Tween scaleTo(Transform& t, float uniformScale, float seconds = kDefaultTweenSeconds);

// Generic values (colours, UI positions, ...): `setter` is called every frame with the value.
Tween value(GameObject& owner, float from, float to, float seconds, InlineFunction<void(float)> setter);
Tween value(GameObject& owner, const glm::vec2& from, const glm::vec2& to, float seconds,
            TweenSetter<glm::vec2> setter);
Tween value(GameObject& owner, const glm::vec3& from, const glm::vec3& to, float seconds,
            TweenSetter<glm::vec3> setter);
Tween value(GameObject& owner, const glm::vec4& from, const glm::vec4& to, float seconds,
            TweenSetter<glm::vec4> setter);

// Cancels every tween of this object (no completions run).
void cancelAll(GameObject& owner);

}  // namespace tween
}  // namespace eng
