// The slots of the services in use and the absent back-ends that serve when none is installed.
#include "engine/sdk/services.h"

#include "engine/core/log.h"

namespace eng::sdk {

namespace {

void sayOnce(bool& said, const char* what) {
  if (said) return;
  said = true;
  log::warn(std::string("sdk: no ") + what + " installed; its calls do nothing");
}

// Loads and shows emit their failed event rather than return in silence, so game code that waits
// for an outcome still receives one.
class AbsentMediation final : public AdMediation {
 public:
  void setClientSideCallbacks(bool) override { note(); }
  std::string advertiserId() override { return {}; }
  void validateIntegration() override { note(); }
  std::string sdkVersion() override { return "none"; }
  void init(const std::string&) override { note(); }
  void onApplicationPause(bool) override {}
  bool isRewardedVideoAvailable() override { return false; }
  void showRewardedVideo() override { rewardedVideoEvents.showFailed.emit({520, "no ad mediation"}); }
  void loadInterstitial() override { interstitialEvents.loadFailed.emit({520, "no ad mediation"}); }
  bool isInterstitialReady() override { return false; }
  void showInterstitial() override { interstitialEvents.showFailed.emit({520, "no ad mediation"}); }
  void loadBanner(const BannerSize&, BannerPosition) override {
    bannerEvents.loadFailed.emit({520, "no ad mediation"});
  }
  void hideBanner() override {}
  void destroyBanner() override {}

 private:
  // The methods that call this share one flag: setClientSideCallbacks followed by init gives a
  // single warning.
  void note() { sayOnce(said_, "ad mediation"); }
  bool said_ = false;
};

class AbsentHost final : public HostBridge {
 public:
  // The failure carries the method's name, so a message made from it tells which call found no
  // host.
  CallResult callActivity(const std::string& method, const std::vector<BridgeValue>&) override {
    return CallResult::failure("no host activity for " + method);
  }
  CallResult startActivity(const Intent&) override { return CallResult::failure("no host activity"); }
};

// construct reports through the null result, and the error text is optional. The two reads return
// a failure, not false, which keeps "no answer" apart from "no".
class AbsentConsent final : public ConsentPlugin {
 public:
  std::shared_ptr<ConsentPluginObject> construct(std::string* error) override {
    if (error) *error = std::string("ClassNotFoundException: ") + kConsentPluginClass;
    return nullptr;
  }
  Read<bool> bConsentUpdated() override { return Read<bool>::failure("no consent plugin"); }
  Read<bool> isLocationInEea() override { return Read<bool>::failure("no consent plugin"); }
};

class AbsentLevelAnalytics final : public LevelAnalytics {
 public:
  void initialize(const std::string&, const std::string&) override { note(); }
  void setLogEnabled(bool) override {}
  void levelStarted(std::string_view) override { note(); }
  void levelFailed(std::string_view) override { note(); }
  void levelFinished(std::string_view) override { note(); }
  void customEvent(std::string_view) override { note(); }
  void customEvent(std::string_view, std::string_view) override { note(); }

 private:
  void note() { sayOnce(said_, "game analytics"); }
  bool said_ = false;
};

class AbsentAppPlatform final : public AppPlatform {
 public:
  // Despite the name, `done` runs before this returns, so a caller must have its own state ready
  // before the call.
  void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
    if (done) done(DependencyStatus::UnavailableMissing);
  }
};

class AbsentSocial final : public SocialSdk {
 public:
  // Neither callback is ever called and isInitialized stays false, so nothing may depend on this
  // init completing.
  void init(std::function<void()>, std::function<void(bool)>) override { sayOnce(said_, "social SDK"); }
  bool isInitialized() const override { return false; }

 private:
  bool said_ = false;
};

struct Slots {
  AbsentMediation absentMediation;
  AbsentHost absentHost;
  AbsentConsent absentConsent;
  AbsentLevelAnalytics absentLevelAnalytics;
  AbsentAppPlatform absentAppPlatform;
  AbsentSocial absentSocial;
  Services current;
};

// Built on first use, so a call made during static initialisation elsewhere still finds it
// constructed.
Slots& slots() {
  static Slots s;
  return s;
}

// Clears a slot only while it still holds the given back-end. After installing A and then B,
// uninstalling A leaves B in use; a null argument changes nothing.
template <class T>
void replaceIfSame(T*& slot, T* installed) {
  if (installed && slot == installed) slot = nullptr;
}

}  // namespace

// A null field leaves the slot as it is, including a back-end from an earlier call. The copy
// returned is the whole current set: installing a mediation and then a host returns both the
// second time, and passing that to uninstall removes both.
Services install(const Services& services) {
  Services& c = slots().current;
  if (services.mediation) c.mediation = services.mediation;
  if (services.host) c.host = services.host;
  if (services.consent) c.consent = services.consent;
  if (services.levelAnalytics) c.levelAnalytics = services.levelAnalytics;
  if (services.appPlatform) c.appPlatform = services.appPlatform;
  if (services.social) c.social = services.social;
  return c;
}

void uninstall(const Services& services) {
  Services& c = slots().current;
  replaceIfSame(c.mediation, services.mediation);
  replaceIfSame(c.host, services.host);
  replaceIfSame(c.consent, services.consent);
  replaceIfSame(c.levelAnalytics, services.levelAnalytics);
  replaceIfSame(c.appPlatform, services.appPlatform);
  replaceIfSame(c.social, services.social);
}

// The choice is made at each call. A reference kept across install or uninstall goes on pointing
// at the earlier back-end, so fetch it anew instead.
AdMediation& mediation() {
  auto& s = slots();
  return s.current.mediation ? *s.current.mediation : s.absentMediation;
}
HostBridge& host() {
  auto& s = slots();
  return s.current.host ? *s.current.host : s.absentHost;
}
ConsentPlugin& consentPlugin() {
  auto& s = slots();
  return s.current.consent ? *s.current.consent : s.absentConsent;
}
LevelAnalytics& levelAnalytics() {
  auto& s = slots();
  return s.current.levelAnalytics ? *s.current.levelAnalytics : s.absentLevelAnalytics;
}
AppPlatform& appPlatform() {
  auto& s = slots();
  return s.current.appPlatform ? *s.current.appPlatform : s.absentAppPlatform;
}
SocialSdk& social() {
  auto& s = slots();
  return s.current.social ? *s.current.social : s.absentSocial;
}

}  // namespace eng::sdk
