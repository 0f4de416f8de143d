// The consent holder: stored answers, the plugin check and its polling.
#include "game/services/consent_admob.h"

#include "engine/sdk/services.h"
#include "engine/storage/store.h"
#include "game/services/ad_config.h"
#include "game/services/consent_ui.h"
#include "game/services/logw.h"

namespace rf {
namespace {

// Decides once per installation whether the player must be asked about personalised ads. Enabling
// loads both stored flags into statics, then either stops, opens the popup or starts a plugin
// check. A check is polled from update until the plugin reports an answer, which is stored and may
// open the popup. A missing key means "not known yet", so failures store nothing and leave the
// question for the next enabling.
const char* boolText(bool b) { return b ? "True" : "False"; }

void storeFlag(const char* key, bool value) {
  eng::KeyValueStore& s = eng::store();
  s.setString(key, value ? "true" : "false");
  s.commit();
}

void askPlayer() {
  if (ConsentUI::consentUI)
    ConsentUI::consentUI->ShowConsent(true, false);
  else
    eng::log::warn("ConsentAdmob: no ConsentUI registered; the consent popup cannot open");
}

}  // namespace

// A missing key also reads as false, so callers that must tell "no" from "never answered" use
// hasKey.
bool ConsentAdmob::StoredFlag(const char* key) { return eng::store().getString(key, "false") != "false"; }

// Writing the key also ends the region check for later enablings, so pass only a real answer.
void ConsentAdmob::setIsLocationInEea(bool value) {
  isLocationInEea = value;
  storeFlag(kLocationKey, value);
}

void ConsentAdmob::setIsShowNonPersonalizedAdRequests(bool value) {
  Logw::Log(std::string("setIsShowNonPersonalizedAdRequests:") + boolText(value));
  isShowNonPersonalizedAdRequests = value;
  storeFlag(kChoiceKey, value);
}

void ConsentAdmob::ResetForTests() {
  isLocationInEea = false;
  isShowNonPersonalizedAdRequests = false;
  adMobEUConsent.reset();
  consentAdmob = nullptr;
}

void ConsentAdmob::onEnable() {
  consentAdmob = this;
  polling_ = false;
  isLocationInEea = StoredFlag(kLocationKey);
  isShowNonPersonalizedAdRequests = StoredFlag(kChoiceKey);
  const eng::KeyValueStore& s = eng::store();

  if (isLocationInEea) {
    Logw::Log("Location In Eea");
    // The key is tested, not the flag: a stored "false" is a valid choice too, namely personalised
    // ads.
    if (s.hasKey(kChoiceKey)) {
      Logw::Log("Location In Eea Set");
      return;
    }
    Logw::Log("Location In Eea NO Set");
    setIsLocationInEea(true);
    askPlayer();
    return;
  }
  // The flag is false both for a stored "false" and for no key; only the second needs the plugin.
  if (s.hasKey(kLocationKey)) {
    Logw::Log("No Location In Eea");
    return;
  }
  Logw::Log("No Where");
  Logw::Log("No Where");
  StartCheck();
}

void ConsentAdmob::StartCheck() {
  // Bridge errors here are dropped: no polling, and the next enabling tries again.
  std::string error;
  adMobEUConsent = eng::sdk::consentPlugin().construct(&error);
  if (!adMobEUConsent) {
    eng::log::debug("ConsentAdmob: plugin not created: " + error);
    return;
  }
  const auto r = adMobEUConsent->checkConsentStatus(AdConfig::publisherId);
  if (!r.ok) {
    eng::log::debug("ConsentAdmob: checkConsentStatus failed: " + r.error);
    return;
  }
  if (adMobEUConsent) Logw::Log("new ok");
  polling_ = true;
  PollConsentStatus();  // the first read at once
}

void ConsentAdmob::update(float dt) {
  if (!polling_) return;
  // With dt 0.5 a wait of 3 seconds reaches 0 on the sixth update, which reads again.
  untilNextRead_ -= dt;
  if (untilNextRead_ <= 0) PollConsentStatus();
}

void ConsentAdmob::PollConsentStatus() {
  eng::sdk::ConsentPlugin& plugin = eng::sdk::consentPlugin();
  const auto updated = plugin.bConsentUpdated();
  if (!updated.ok) {
    eng::log::debug("ConsentAdmob: reading bConsentUpdated failed: " + updated.error);
    polling_ = false;
    return;
  }
  Logw::Log(std::string("bConsentUpdated:") + boolText(updated.value));
  if (!updated.value) {
    untilNextRead_ = kPollSeconds;
    return;
  }
  // Polling ends before the region is read, so a failed read waits for the next enabling.
  polling_ = false;
  const auto inEea = plugin.isLocationInEea();
  if (!inEea.ok) {
    eng::log::debug("ConsentAdmob: reading isLocationInEea failed: " + inEea.error);
    return;
  }
  isLocationInEea = inEea.value;
  Logw::Log(std::string("isLocationInEea:") + boolText(inEea.value));
  setIsLocationInEea(inEea.value);
  if (inEea.value && !eng::store().hasKey(kChoiceKey)) {
    Logw::Log("ShowConsent");
    askPlayer();
  }
}

void ConsentAdmob::onDestroy() {
  polling_ = false;
  // A holder enabled later keeps its registration when an older one is destroyed.
  if (consentAdmob == this) consentAdmob = nullptr;
}

}  // namespace rf
