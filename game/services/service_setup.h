// Start-up of the game's services: the settings go to the classes that use them (keys are
// never logged), and the templates of the persistent service objects are registered.
#pragma once
#include "engine/core/core.h"
#include "engine/sdk/service_settings.h"

namespace rf {

// AdsControl.appKey / appPkg, EventRecord.appKey / uniqueUserId, AdConfig.privacyPolicyUrl /
// publisherId, from the loaded settings.
void ApplyServiceSettings(const eng::sdk::ServiceSettings& settings);

// The persistent service objects of the first scene: the ad object and the analytics recorder.
void CreatePersistentServiceObjects(eng::World& world);
// The consent objects of a play scene: the popup first (the holder may need it at once), then
// the holder, whose enabling runs the region check.
void CreateConsentObjects(eng::World& world);

// "AdsObject" (the ad object), "EventRecord" (the analytics recorder), "ConsentUI" (the
// consent popup), "ConsentAdmob" (the consent holder) and "Logw" (the on-screen debug log).
void RegisterServiceTemplates(eng::World& world);

}  // namespace rf
