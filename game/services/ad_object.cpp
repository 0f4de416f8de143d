// The ad object template.
#include "game/services/ad_object.h"

#include "game/services/ad_banner_script.h"
#include "game/services/ads_control.h"
#include "game/services/interstitial_control.h"
#include "game/services/rewarded_video_control.h"

namespace rf {

eng::GameObject* CreateAdObject(eng::World& world, eng::Transform* parent) {
  // The host finds the receiver of GetBouns by this name, so another name would cut off the bonus
  // message.
  eng::GameObject& o = world.createObject(AdsControl::kObjectName, parent);
  o.addComponent<RewardedVideoControl>();
  o.addComponent<InterstitialControl>();
  o.addComponent<AdBannerScript>();
  // AdsControl's onCreate looks up AdBannerScript on this object and silently skips the banner
  // request when it finds none.
  o.addComponent<AdsControl>();
  return &o;
}

void RegisterAdObjectTemplate(eng::World& world) {
  world.registerPrefab(kAdObjectTemplate,
                       [](eng::World& w, eng::Transform* parent) { return CreateAdObject(w, parent); });
}

}  // namespace rf
