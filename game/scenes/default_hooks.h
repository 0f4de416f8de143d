// The real game's wiring: its services (settings, the simulated phone services, their
// templates), the HUD of each play scene and the persistent service objects of the first one.
// The app and the scene tests both use it, so both run the same game.
#pragma once
#include <filesystem>
#include <string>

#include "game/scenes/play_scene.h"

namespace rf {

struct ServiceStart {
  std::filesystem::path dataFolder;  // settings.json overrides and events.jsonl; empty: neither
  bool headless = true;              // full-screen ads close themselves
};

// Loads the settings, installs the simulated services and registers the service templates.
// Faults of the player's overrides are logged and their values fall back; a fault of the shipped
// settings returns false with `error` naming file and field, and installs nothing.
bool InstallGameServices(eng::World& world, const ServiceStart& start, std::string* error = nullptr);
PlaySceneHooks DefaultPlaySceneHooks();

}  // namespace rf
