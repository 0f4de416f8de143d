// Applying the services' settings and registering their templates.
#include "game/services/service_setup.h"

#include "game/services/ad_config.h"
#include "game/services/ad_object.h"
#include "game/services/ads_control.h"
#include "game/services/consent_admob.h"
#include "game/services/consent_ui.h"
#include "game/services/event_record.h"
#include "game/services/logw.h"

namespace rf {

// Hands the loaded settings to the service classes and builds their objects, directly or through
// named templates. The settings are copied into statics, so this must run before the objects
// start: EventRecord reads its keys in start, and ConsentAdmob reads the publisher id when it
// begins a check.
void ApplyServiceSettings(const eng::sdk::ServiceSettings& s) {
  AdsControl::appKey = s.mediationAppKey;
  AdsControl::appPkg = s.appPkg;
  EventRecord::appKey = s.analyticsAppKey;
  EventRecord::uniqueUserId = s.uniqueUserId;
  AdConfig::privacyPolicyUrl = s.privacyPolicyUrl;
  AdConfig::publisherId = s.publisherId;
  for (const std::string& line : eng::sdk::describeForLog(s)) eng::log::info(line);
}

void CreatePersistentServiceObjects(eng::World& world) {
  CreateAdObject(world);
  CreateEventRecordObject(world);
}

void CreateConsentObjects(eng::World& world) {
  CreateConsentPopup(world);
  world.createObject("ConsentAdmob").addComponent<ConsentAdmob>();
}

void RegisterServiceTemplates(eng::World& world) {
  RegisterAdObjectTemplate(world);
  // The parent is ignored, because the recorder is created without one and outlives its scene.
  world.registerPrefab(EventRecord::kObjectName,
                       [](eng::World& w, eng::Transform*) { return CreateEventRecordObject(w); });
  world.registerPrefab(
      "ConsentUI", [](eng::World& w, eng::Transform* parent) { return &CreateConsentPopup(w, parent)->gameObject(); });
  // This template does not build the popup. A ConsentUI must already be registered if the player
  // has to be asked, or the holder only logs a warning.
  world.registerPrefab("ConsentAdmob", [](eng::World& w, eng::Transform* parent) {
    eng::GameObject& o = w.createObject("ConsentAdmob", parent);
    o.addComponent<ConsentAdmob>();
    return &o;
  });
  world.registerPrefab("Logw", [](eng::World& w, eng::Transform* parent) {
    eng::GameObject& o = w.createObject("Logw", parent);
    o.addComponent<Logw>();
    return &o;
  });
}

}  // namespace rf
