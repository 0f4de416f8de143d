// The play scenes' values (assets/scenes/level.json): tower size, physics feel, camera, light
// and the level table, read once at start-up.
#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/play/game_play.h"

namespace rf {

struct BallFeel {
  float mass = 0.62f;
  float radius = 0.13f;
};

struct PlaySceneValues {
  PlaySceneData level;  // the "Level" scene
  int rewardTier = 16;  // the "Reward" scene's ring count
  glm::vec3 gravity{0, -26, 0};
  BallFeel feel;
  glm::vec3 cameraPosition{0, 3.1f, -6.4f};
  glm::vec3 cameraLookAt{0, 0.35f, 0};
  float fieldOfView = 42;
  glm::vec3 lightEuler{50, 30, 0};
  float lightIntensity = 1;
  float dragSpeed = 0.7f;
  float sideRayLength = 0.4f;

  // The values of a parsed document; nullopt with `error` naming `file` and the field at fault.
  static std::optional<PlaySceneValues> Parse(const nlohmann::json& doc, const std::string& file, std::string* error);
};

// Reads "scenes/level"; false with `error` naming the file and the field at fault.
bool LoadSceneData(std::string* error);
const PlaySceneValues& LoadedSceneData();
// The same values, for a bench or test to change before a scene loads (say a taller tower).
PlaySceneValues& EditLoadedSceneData();

}  // namespace rf
