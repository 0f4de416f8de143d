// The camera shaker: runs the shake instances and moves its object off its rest placement.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/shake/shake.h"

namespace eng {

namespace {

// Noise cells per second per unit of roughness: roughness 2 gives a brisk rattle of about 5 Hz.
constexpr float kCellsPerSecond = 5.0f;

std::uint32_t channelSeed(std::uint32_t seed, int channel) {
  return seed + static_cast<std::uint32_t>(channel) * 0x632be5abU;
}

// Each channel starts inside a cell, away from the zero on the lattice, so a shake without
// fade-in moves the camera from its first frame.
float channelPhase(std::uint32_t seed, int channel) {
  const std::uint32_t h = channelSeed(seed, channel) * 0x2c1b3c6dU;
  return 0.2f + 0.6f * static_cast<float>((h >> 8) & 0xffffU) / 65535.0f;
}

float envelope(const ShakeDesc& d, float age) {
  if (d.fadeInSeconds > 0 && age < d.fadeInSeconds) return age / d.fadeInSeconds;
  if (d.fadeOutSeconds <= 0) return 0;
  return std::max(0.0f, 1.0f - (age - d.fadeInSeconds) / d.fadeOutSeconds);
}

}  // namespace

void CameraShaker::start() {
  if (!restPositionSet_) restPosition_ = transform().localPosition();
  if (!restRotationSet_) restRotation_ = transform().localRotation();
  restPositionSet_ = restRotationSet_ = true;
}

void CameraShaker::shakeOnce(float magnitude, float roughness, float fadeInSeconds, float fadeOutSeconds) {
  shake({.magnitude = magnitude,
         .roughness = roughness,
         .fadeInSeconds = fadeInSeconds,
         .fadeOutSeconds = fadeOutSeconds});
}

void CameraShaker::shake(const ShakeDesc& desc) {
  ShakeInstance* slot = nullptr;
  for (auto& s : instances_)
    if (!s.active) {
      slot = &s;
      break;
    }
  if (!slot)
    slot = &*std::min_element(instances_.begin(), instances_.end(), [](const ShakeInstance& a, const ShakeInstance& b) {
      return a.fade * a.desc.magnitude < b.fade * b.desc.magnitude;
    });

  ShakeInstance s;
  s.desc = desc;
  s.desc.fadeInSeconds = std::max(0.0f, desc.fadeInSeconds);
  s.desc.fadeOutSeconds = std::max(0.0f, desc.fadeOutSeconds);
  if (s.desc.positionInfluence.x < 0) s.desc.positionInfluence = defaultPositionInfluence;
  if (s.desc.rotationInfluence.x < 0) s.desc.rotationInfluence = defaultRotationInfluence;
  while (s.desc.seed == 0) s.desc.seed = random_.next();
  s.fade = envelope(s.desc, 0);
  s.active = s.desc.fadeInSeconds > 0 || s.desc.fadeOutSeconds > 0;
  *slot = s;
}

void CameraShaker::stopAll() {
  for (auto& s : instances_) s.active = false;
  positionOffset_ = rotationOffset_ = glm::vec3(0.0f);
  if (moved_) apply();
  moved_ = false;
}

std::size_t CameraShaker::shakeCount() const {
  return static_cast<std::size_t>(
      std::count_if(instances_.begin(), instances_.end(), [](const ShakeInstance& s) { return s.active; }));
}

void CameraShaker::update(float dt) {
  glm::vec3 pos(0.0f), rot(0.0f);
  bool any = false;
  for (auto& s : instances_) {
    if (!s.active) continue;
    s.age += dt;
    s.noiseTime += dt * s.desc.roughness * kCellsPerSecond;
    s.fade = envelope(s.desc, s.age);
    if (s.fade <= 0 && s.age >= s.desc.fadeInSeconds) {
      s.active = false;
      s.position = s.rotation = glm::vec3(0.0f);
      continue;
    }
    const float amplitude = s.desc.magnitude * s.fade;
    glm::vec3 n[2];
    for (int c = 0; c < 6; ++c)
      n[c / 3][c % 3] = smoothNoise(s.noiseTime + channelPhase(s.desc.seed, c), channelSeed(s.desc.seed, c));
    s.position = n[0] * s.desc.positionInfluence * amplitude;
    s.rotation = n[1] * s.desc.rotationInfluence * amplitude;
    pos += s.position;
    rot += s.rotation;
    any = true;
  }
  positionOffset_ = pos;
  rotationOffset_ = rot;
  if (any || moved_) apply();
  moved_ = any;
}

void CameraShaker::apply() {
  // Left alone while calm, so other code may place the camera between shakes.
  transform().setLocalPosition(restPosition_ + positionOffset_);
  transform().setLocalRotation(restRotation_ * Transform::fromEuler(rotationOffset_));
}

// A disabled camera is put back at rest; its shakes would be stale when it wakes up.
void CameraShaker::onDisable() { stopAll(); }

}  // namespace eng
