// Whether the player must be asked about personalised ads: once per installation the consent
// plugin tells whether the device is in the European Economic Area; the answer and the
// player's choice are stored as the texts "true" / "false".
#pragma once
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/sdk/consent_plugin.h"

namespace rf {

class ConsentAdmob : public eng::Component {
 public:
  static constexpr const char* kLocationKey = "isLocationInEeaStr";
  static constexpr const char* kChoiceKey = "mShowNonPersonalizedAdRequestsStr";
  static constexpr float kPollSeconds = 3.0f;  // game time between reads of the plugin's answer

  static inline bool isLocationInEea = false;
  static inline bool isShowNonPersonalizedAdRequests = false;
  static inline std::shared_ptr<eng::sdk::ConsentPluginObject> adMobEUConsent;
  static inline ConsentAdmob* consentAdmob = nullptr;  // the holder enabled last

  static void setIsLocationInEea(bool value);
  static void setIsShowNonPersonalizedAdRequests(bool value);
  // A stored text counts as true unless it is exactly "false".
  static bool StoredFlag(const char* key);
  static void ResetForTests();

  void onEnable() override;
  void update(float dt) override;
  void onDestroy() override;

  bool polling() const { return polling_; }

 private:
  void StartCheck();
  void PollConsentStatus();

  bool polling_ = false;
  float untilNextRead_ = 0;  // game seconds
};

}  // namespace rf
