// The ad settings of the game's own ad front: the privacy-policy address (opened by the
// consent popup), the ad network's publisher identifier, and ad-unit ids nothing reads.
#pragma once
#include <string>

namespace rf {

class AdConfig {
 public:
  static inline std::string privacyPolicyUrl;  // http(s) address, from the settings
  static inline std::string publisherId;       // the ad network's publisher identifier
  static constexpr const char* bannerUnitId = "ca-app-pub-0000000000000000/1000000001";
  static constexpr const char* interstitialUnitId = "ca-app-pub-0000000000000000/1000000002";
  static constexpr const char* rewardedUnitId = "ca-app-pub-0000000000000000/1000000003";

  // Opens the privacy policy in the system browser; false when the address is refused.
  static bool OpenPrivacyPolicy();
  static void ResetForTests();
};

}  // namespace rf
