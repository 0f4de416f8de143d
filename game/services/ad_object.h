// The persistent ad object "AdsObject": the three SDK adapters and AdsControl on one object.
// Scenes that carry it instantiate the template; a second one destroys itself.
#pragma once
#include "engine/core/core.h"

namespace rf {

inline constexpr const char* kAdObjectTemplate = "AdsObject";

// Builds the object now. The adapters go on before AdsControl, whose creation asks the
// banner adapter for the banner.
eng::GameObject* CreateAdObject(eng::World& world, eng::Transform* parent = nullptr);
// Registers the template "AdsObject".
void RegisterAdObjectTemplate(eng::World& world);

}  // namespace rf
