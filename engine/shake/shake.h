// Camera shake: noise-driven jolts with fade-in and fade-out, summed into a position and
// rotation offset that the CameraShaker applies to its own object every frame.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/random.h"

namespace eng {

struct ShakeDesc {
  float magnitude = 1;       // strength: scales the influences below
  float roughness = 1;       // speed of the noise: higher is more jittery
  float fadeInSeconds = 0;   // 0 = full strength at once
  float fadeOutSeconds = 1;  // starts right after the fade-in (a one-shot holds no sustain)
  // Per unit of magnitude; a negative x means "the shaker's default".
  glm::vec3 positionInfluence{-1.0f};  // world units
  glm::vec3 rotationInfluence{-1.0f};  // degrees
  std::uint32_t seed = 0;              // noise seed; 0 draws one from the shaker's own generator
};

// One running shake: envelope and noise state.
struct ShakeInstance {
  ShakeDesc desc;
  float fade = 0;       // envelope 0..1
  float age = 0;        // seconds since it began
  float noiseTime = 0;  // position along the noise
  bool active = false;
  glm::vec3 position{0.0f};  // this frame's contribution
  glm::vec3 rotation{0.0f};
};

class CameraShaker : public Component {
 public:
  static constexpr std::size_t kMaxShakes = 8;
  // A magnitude-2 shake with these moves a camera about six units away by a few pixels.
  static constexpr glm::vec3 kDefaultPositionInfluence{0.08f, 0.08f, 0.08f};
  static constexpr glm::vec3 kDefaultRotationInfluence{1.0f, 1.0f, 1.0f};

  void start() override;
  // Scaled time, so a paused game (time scale 0) freezes the shake where it is.
  void update(float dt) override;
  void onDisable() override;

  // Starts a shake; with every slot busy it replaces the weakest one.
  void shakeOnce(float magnitude, float roughness, float fadeInSeconds, float fadeOutSeconds);
  void shake(const ShakeDesc& desc);
  void stopAll();  // at once, the camera returns to rest

  // Where the camera sits without shake, in local placement; captured at start unless set before.
  void setRestPosition(const glm::vec3& localPosition) {
    restPosition_ = localPosition;
    restPositionSet_ = true;
  }
  void setRestRotation(const glm::quat& localRotation) {
    restRotation_ = localRotation;
    restRotationSet_ = true;
  }
  const glm::vec3& restPosition() const { return restPosition_; }
  const glm::quat& restRotation() const { return restRotation_; }

  // This frame's summed offsets: world units and degrees (applied in the camera's own axes).
  const glm::vec3& positionOffset() const { return positionOffset_; }
  const glm::vec3& rotationOffset() const { return rotationOffset_; }

  std::size_t shakeCount() const;
  const std::array<ShakeInstance, kMaxShakes>& instances() const { return instances_; }

  glm::vec3 defaultPositionInfluence = kDefaultPositionInfluence;
  glm::vec3 defaultRotationInfluence = kDefaultRotationInfluence;

 private:
  void apply();

  std::array<ShakeInstance, kMaxShakes> instances_{};
  glm::vec3 restPosition_{0.0f};
  glm::quat restRotation_{1, 0, 0, 0};
  glm::vec3 positionOffset_{0.0f};
  glm::vec3 rotationOffset_{0.0f};
  bool restPositionSet_ = false;
  bool restRotationSet_ = false;
  bool moved_ = false;            // the transform holds an offset that must be taken back
  Random random_{0x5eed5eedULL};  // its own, so shaking never shifts the game's random draws
};

// Smooth 1D gradient noise in [-1, 1]: 0 on whole numbers, one feature per unit of `x`.
float smoothNoise(float x, std::uint32_t seed);

}  // namespace eng
