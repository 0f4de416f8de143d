// The consent popup: asks whether ads may be personalised and records the answer; its close
// button (shown only when asked for) records nothing, so the question comes back.
#pragma once
#include "engine/core/core.h"

namespace rf {

class ConsentUI : public eng::Component {
 public:
  static inline ConsentUI* consentUI = nullptr;  // the popup registered last

  eng::Ref<eng::GameObject> consentObj;  // root of the popup
  eng::Ref<eng::GameObject> closeObj;    // its close button
  eng::Ref<eng::GameObject> yesObj, noObj, aboutObj;

  void onCreate() override { consentUI = this; }
  void onDestroy() override;

  void ShowConsent(bool show, bool withCloseButton);
  void ConsentYes();    // personalised ads: stores "false" as the non-personalised choice
  void ConsentNo();     // non-personalised ads: stores "true"
  void ConsentAbout();  // the privacy policy in the browser; the popup stays
  void ConsentClose();  // hides without a choice
};

// Builds the popup (a canvas over the game, the popup hidden) and registers it.
ConsentUI* CreateConsentPopup(eng::World& world, eng::Transform* parent = nullptr);

}  // namespace rf
