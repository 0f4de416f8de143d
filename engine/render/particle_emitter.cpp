// Particle emission and simulation.
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/game_object.h"

namespace eng {

// Spawns particles in bursts or at a steady rate, then ages and moves them in one flat list. A
// frame emits before it simulates, so new particles already move by that frame's dt. The limit on
// live particles is fixed here, with a negative capacity taken as 0.
ParticleEmitter::ParticleEmitter(const ParticleEmitterDesc& desc)
    : desc_(desc), capacity_(static_cast<std::size_t>(std::max(0, desc.capacity))), random_(desc.seed) {
  particles_.reserve(capacity_);
}

void ParticleEmitter::onEnable() {
  if (desc_.burstOnEnable > 0) emit(desc_.burstOnEnable);
}

void ParticleEmitter::update(float dt) {
  if (desc_.rate > 0) {
    rateCarry_ += desc_.rate * dt;
    // The fraction left over carries to the next frame: at rate 30 and dt 0.025, 0.75 emits none,
    // then 1.5 emits one and keeps 0.5.
    const int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    if (n > 0) emit(n);
  }
  simulate(dt);
}

glm::vec3 ParticleEmitter::randomDirection(const glm::vec3& axis, float coneDegrees) {
  // Uniform over the spherical cap around `axis`.
  const float cosMax = std::cos(glm::radians(std::clamp(coneDegrees, 0.0f, 180.0f)));
  // Equal steps of the cosine cover equal areas of a sphere; drawing the angle evenly would crowd
  // directions near the axis.
  const float cosT = 1.0f - random_.value() * (1.0f - cosMax);
  const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
  const float phi = random_.value() * glm::two_pi<float>();
  // A helper parallel to the axis would give a zero cross product, which cannot be normalized.
  const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(helper, axis));
  const glm::vec3 v = glm::cross(axis, u);
  return axis * cosT + (u * std::cos(phi) + v * std::sin(phi)) * sinT;
}

void ParticleEmitter::emit(int count) {
  if (count <= 0) return;
  const Transform& t = transform();
  const glm::vec3 origin = t.position();
  const glm::vec3 d = desc_.direction;
  const glm::vec3 axis = glm::dot(d, d) > 1e-12f ? glm::normalize(t.transformDirection(d)) : glm::vec3(0, 1, 0);
  for (int i = 0; i < count && particles_.size() < capacity_; ++i) {
    Particle p;
    p.position = origin;
    if (desc_.spawnRadius > 0)  // uniform within the ball of that radius
      p.position += randomDirection(axis, 180.0f) * (desc_.spawnRadius * std::cbrt(random_.value()));
    p.velocity = randomDirection(axis, desc_.coneAngle) * random_.range(desc_.speedMin, desc_.speedMax);
    // The floor keeps the age / lifetime division in colorOf and sizeOf away from zero.
    p.lifetime = std::max(1e-3f, random_.range(desc_.lifetimeMin, desc_.lifetimeMax));
    p.sizeScale = random_.range(0.75f, 1.25f);
    particles_.push_back(p);
  }
}

void ParticleEmitter::simulate(float dt) {
  if (dt <= 0) return;
  // Stays above 0 however long the step, so drag slows but never reverses: drag 2 over 0.5 s keeps
  // half.
  const float keep = 1.0f / (1.0f + std::max(0.0f, desc_.drag) * dt);
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, so order is not kept; i stays put so that the moved one
      // is simulated too.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + desc_.gravity * dt) * keep;
    p.position += p.velocity * dt;
    ++i;
  }
}

glm::vec4 ParticleEmitter::colorOf(const Particle& p) const {
  return glm::mix(desc_.startColor, desc_.endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

float ParticleEmitter::sizeOf(const Particle& p) const {
  return glm::mix(desc_.startSize, desc_.endSize, std::clamp(p.age / p.lifetime, 0.0f, 1.0f)) * p.sizeScale;
}

}  // namespace eng
