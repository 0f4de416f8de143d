// Typed reading of the services' settings.
#include "engine/sdk/service_settings.h"

#include <sstream>

namespace eng::sdk {
namespace {

// Fills a ServiceSettings from a SettingsDocument, one dotted field at a time, giving each read
// its rule or range and a value to fall back on. Reading also registers the field's name in the
// document, so the search for unknown keys runs after the last read and the problem list is copied
// after that. loadServiceSettings does the same from two files, and describeForLog turns the
// finished settings into log lines.
bool isWebAddress(const std::string& s) { return s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0; }
bool notEmpty(const std::string& s) { return !s.empty(); }

// The classic locale keeps the decimal point a point whatever the global locale is. The stream's
// default of six significant digits applies, so 2.46 stays "2.46".
std::string num(double v) {
  std::ostringstream o;
  o.imbue(std::locale::classic());
  o << v;
  return o.str();
}

}  // namespace

LoadedServiceSettings readServiceSettings(SettingsDocument& doc) {
  LoadedServiceSettings out;
  ServiceSettings& s = out.settings;
  // Default-constructed, so the fallbacks are the member initialisers of the header and need no
  // second copy here.
  const ServiceSettings d;  // built-in fallbacks for the simulated behaviour

  // With no acceptable key in either file the member stays empty, which describeForLog shows as
  // "not set".
  s.mediationAppKey = doc.text(
      "AdsControl.appKey", "", [](const std::string& k) { return isHexKey(k, 8); }, "8 hexadecimal digits");
  // An empty text counts as a bad value: an override of "" is reported and the shipped identifier
  // is tried next.
  s.appPkg = doc.text("AdsControl.appPkg", "", notEmpty, "a store identifier");
  s.analyticsAppKey = doc.text(
      "EventRecord.appKey", "", [](const std::string& k) { return isHexKey(k, 24); }, "24 hexadecimal digits");
  s.uniqueUserId = doc.text("EventRecord.uniqueUserId", "", notEmpty, "a channel name");
  s.publisherId = doc.text("AdConfig.publisherId", "", notEmpty, "a publisher identifier");
  s.privacyPolicyUrl = doc.text("AdConfig.privacyPolicyUrl", "", isWebAddress, "an http:// or https:// address");

  MediationSimSettings& m = s.mediation;
  m.fillRate = doc.number("simulated.mediation.fillRate", d.mediation.fillRate, 0, 1);
  m.loadSeconds = static_cast<float>(doc.number("simulated.mediation.loadSeconds", d.mediation.loadSeconds, 0, 600));
  m.interstitialSeconds = static_cast<float>(
      doc.number("simulated.mediation.interstitialSeconds", d.mediation.interstitialSeconds, 0, 600));
  m.rewardedSeconds =
      static_cast<float>(doc.number("simulated.mediation.rewardedSeconds", d.mediation.rewardedSeconds, 0, 600));
  // choice returns the position in the list, so the words must keep the order of AutoClose:
  // "always" gives 1, which is AutoClose::Always.
  m.autoClose = static_cast<AutoClose>(doc.choice(
      "simulated.mediation.autoClose", static_cast<int>(d.mediation.autoClose), {"headless", "always", "never"}));
  m.autoCloseDelaySeconds = static_cast<float>(
      doc.number("simulated.mediation.autoCloseDelaySeconds", d.mediation.autoCloseDelaySeconds, 0, 600));
  // The lower bound is -1 rather than 0 so that the negative value that turns early closing off
  // can be written in a file.
  m.closeEarlySeconds =
      static_cast<float>(doc.number("simulated.mediation.closeEarlySeconds", d.mediation.closeEarlySeconds, -1, 600));
  m.rewardedInterstitial = doc.flag("simulated.mediation.rewardedInterstitial", d.mediation.rewardedInterstitial);
  // The seed travels as a double; every whole number up to this bound fits one exactly, so the
  // cast loses nothing.
  m.seed = static_cast<std::uint64_t>(doc.wholeNumber("simulated.mediation.seed", 1, 0, 4294967295.0));

  s.host.bonusAmount = doc.number("simulated.host.bonusAmount", d.host.bonusAmount, 0, 1e6);
  s.host.bonusDelaySeconds =
      static_cast<float>(doc.number("simulated.host.bonusDelaySeconds", d.host.bonusDelaySeconds, 0, 600));

  s.consent.region = static_cast<ConsentRegion>(
      doc.choice("simulated.consent.region", static_cast<int>(d.consent.region), {"outside", "inside", "never"}));
  s.consent.answerSeconds =
      static_cast<float>(doc.number("simulated.consent.answerSeconds", d.consent.answerSeconds, 0, 600));

  s.analytics.dependencyStatus =
      static_cast<int>(doc.wholeNumber("simulated.appPlatform.dependencyStatus", d.analytics.dependencyStatus, 0, 7));
  s.analytics.dependencySeconds =
      static_cast<float>(doc.number("simulated.appPlatform.checkSeconds", d.analytics.dependencySeconds, 0, 600));
  s.analytics.socialInitSeconds =
      static_cast<float>(doc.number("simulated.social.initSeconds", d.analytics.socialInitSeconds, 0, 600));

  // A field read below this line and missing from the shipped file would be reported as unknown
  // when a player sets it, so new reads go above.
  doc.reportUnknownKeys();
  out.problems = doc.problems();
  return out;
}

LoadedServiceSettings loadServiceSettings(const std::filesystem::path& shipped,
                                          const std::filesystem::path& overrides) {
  SettingsDocument doc = SettingsDocument::load(shipped, overrides);
  return readServiceSettings(doc);
}

// Both word tables are indexed by the enum's value and must follow the order of AutoClose and
// ConsentRegion.
std::vector<std::string> describeForLog(const ServiceSettings& s) {
  const char* autoClose[] = {"headless", "always", "never"};
  const char* region[] = {"outside", "inside", "never"};
  return {
      "settings: mediation appKey " + maskSecret(s.mediationAppKey),
      "settings: analytics appKey " + maskSecret(s.analyticsAppKey),
      "settings: appPkg " + s.appPkg + ", channel " + s.uniqueUserId,
      "settings: simulated ads fill " + num(s.mediation.fillRate) + ", load " + num(s.mediation.loadSeconds) +
          " s, interstitial " + num(s.mediation.interstitialSeconds) + " s, rewarded " +
          num(s.mediation.rewardedSeconds) + " s, auto close " + autoClose[static_cast<int>(s.mediation.autoClose)],
      "settings: simulated host bonus " + num(s.host.bonusAmount) + " after " + num(s.host.bonusDelaySeconds) +
          " s; consent " + region[static_cast<int>(s.consent.region)] + " after " + num(s.consent.answerSeconds) + " s",
  };
}

}  // namespace eng::sdk
