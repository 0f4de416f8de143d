// ParticleEmitter: bursts of camera-facing billboards (ring-break chips, sparkles). Storage
// for `capacity` particles is reserved at creation; simulation runs in update() with scaled
// time and never allocates. Works the same with or without a renderer.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/render/image.h"
#include "engine/render/render_registry.h"

namespace eng {

struct ParticleEmitterDesc {
  int capacity = 64;             // particles alive at once; emits beyond it are dropped
  int burstOnEnable = 0;         // emitted each time the emitter becomes enabled and active
  float rate = 0.0f;             // particles per second while enabled (0 = bursts only)
  glm::vec3 direction{0, 1, 0};  // local axis of the emission cone
  float coneAngle = 30.0f;       // half-angle, degrees (180 = every direction)
  float speedMin = 1.0f;         // units per second
  float speedMax = 2.0f;
  float lifetimeMin = 0.5f;  // seconds
  float lifetimeMax = 1.0f;
  float spawnRadius = 0.0f;         // particles start within this distance of the emitter
  glm::vec3 gravity{0, -9.81f, 0};  // units per second squared, world space
  float drag = 0.0f;                // fraction of speed lost per second
  glm::vec4 startColor{1.0f};       // colour over life: start -> end
  glm::vec4 endColor{1, 1, 1, 0};
  float startSize = 0.1f;  // billboard edge in world units over life: start -> end
  float endSize = 0.02f;
  TextureId texture = 0;  // 0 = the built-in soft dot
  bool additive = false;  // glow: adds light instead of covering
  std::uint64_t seed = 1;
};

struct Particle {
  glm::vec3 position{0.0f};  // world units
  glm::vec3 velocity{0.0f};
  float age = 0;       // seconds
  float lifetime = 1;  // seconds
  float sizeScale = 1;
};

class ParticleEmitter : public Component, public Registered<ParticleEmitter> {
 public:
  explicit ParticleEmitter(const ParticleEmitterDesc& desc = {});

  // Emits up to `count` particles at the emitter's current placement.
  void emit(int count);
  void clear() { particles_.clear(); }
  // Advances every particle by `dt` seconds (update() calls this).
  void simulate(float dt);

  const std::vector<Particle>& particles() const { return particles_; }
  std::size_t aliveCount() const { return particles_.size(); }
  const ParticleEmitterDesc& desc() const { return desc_; }
  // Everything but the capacity may be changed between bursts.
  ParticleEmitterDesc& settings() { return desc_; }

  glm::vec4 colorOf(const Particle& p) const;
  float sizeOf(const Particle& p) const;

  void onCreate() override { enlist(); }
  void onEnable() override;
  void update(float dt) override;
  void onDestroy() override { unlist(); }

 private:
  glm::vec3 randomDirection(const glm::vec3& axis, float coneDegrees);

  ParticleEmitterDesc desc_;
  std::vector<Particle> particles_;
  std::size_t capacity_;
  Random random_;
  float rateCarry_ = 0;
};

}  // namespace eng
