// The screens' templates: "Score" and "Message" (the floating texts of the pools of those
// names) and "RateUs" (the rate prompt). Registered with the world once per world.
#pragma once
#include "engine/core/core.h"

namespace rf {

void RegisterUiTemplates(eng::World& world);

// The builders behind the templates; each returns the root, created inactive except RateUs.
eng::GameObject* BuildScoreTemplate(eng::World& world, eng::Transform* parent);
eng::GameObject* BuildMessageTemplate(eng::World& world, eng::Transform* parent);
eng::GameObject* BuildRateUsTemplate(eng::World& world, eng::Transform* parent);

}  // namespace rf
