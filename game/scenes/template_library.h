// The game's templates ("prefabs"): named factories that build object trees from the scene data
// under assets/templates/. Registered once per world at start-up.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace rf {

// Registers every template; false with `error` naming the file and field when data is bad.
bool RegisterTemplates(eng::World& world, std::string* error);

// Parts of the registration, one per family of templates.
bool RegisterRingTemplates(eng::World& world, std::string* error);
bool RegisterDecorationTemplates(eng::World& world, std::string* error);
// The same from a parsed document, named `file` in messages.
bool RegisterRingTemplates(eng::World& world, const nlohmann::json& doc, const std::string& file, std::string* error);
bool RegisterDecorationTemplates(eng::World& world, const nlohmann::json& doc, const std::string& file,
                                 std::string* error);
bool RegisterBallTemplates(eng::World& world, std::string* error);
bool RegisterEffectTemplates(eng::World& world, std::string* error);

// Names of the ring variants and ball templates, in data order (the scene data lists them).
const std::vector<std::string>& RingVariantNames();
const std::vector<std::string>& BallTemplateNames();

}  // namespace rf
