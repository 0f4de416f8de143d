// Opening the privacy policy.
#include "game/services/ad_config.h"

#include "engine/sdk/system_browser.h"

namespace rf {

bool AdConfig::OpenPrivacyPolicy() { return eng::sdk::openUrl(privacyPolicyUrl); }

void AdConfig::ResetForTests() {
  privacyPolicyUrl.clear();
  publisherId.clear();
}

}  // namespace rf
