// Settings files: the override merges over the shipped file key by key, bad values are
// reported with the file and the field at fault, and keys never reach a message.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/sdk/service_settings.h"
#include "tests/engine/sdk/sdk_fixture.h"

namespace {

using namespace eng::sdk;
using nlohmann::json;

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// load reads it. Earlier contents are replaced whole.
void write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

// Puts a newline after each problem, so an empty result means none, and comparing with the whole
// string also proves that nothing else was reported.
std::string allProblems(const std::vector<SettingsProblem>& ps) {
  std::string out;
  for (const auto& p : ps) out += p.text() + "\n";
  return out;
}

// "a" and "a.y" are objects on both sides, so they merge: deep becomes 9 while x and keep stay.
// The list turns into [7] rather than [1, 2, 7], and n changes type from a number to an object.
TEST(SettingsMerge, MergesObjectsKeyByKeyAndReplacesEverythingElse) {
  json base = json::parse(R"({"a": {"x": 1, "y": {"deep": 1, "keep": 2}}, "list": [1, 2], "n": 5})");
  mergeSettings(base, json::parse(R"({"a": {"y": {"deep": 9}, "z": 3}, "list": [7], "n": {"now": "object"}})"));
  EXPECT_EQ(base, json::parse(R"({"a": {"x": 1, "y": {"deep": 9, "keep": 2}, "z": 3}, "list": [7],
                                   "n": {"now": "object"}})"));
}

TEST(SettingsDocument, OverrideWinsAndBadValuesFallBackWithFileAndField) {
  json shipped = json::parse(R"({"sim": {"rate": 0.5, "wait": 2, "mode": "inside", "flag": true}, "key": "abc"})");
  json overrides = json::parse(R"({"sim": {"rate": 0.9, "wait": "soon", "mode": "nowhere"}})");
  // Both documents are already parsed here; the two paths only serve as names in the messages.
  SettingsDocument doc = SettingsDocument::fromJson(shipped, "assets/settings.json", overrides, "data/settings.json");

  EXPECT_DOUBLE_EQ(doc.number("sim.rate", 0, 0, 1), 0.9);
  EXPECT_DOUBLE_EQ(doc.number("sim.wait", 0, 0, 10), 2) << "a bad override falls back to the shipped value";
  // The result is the position in the list. The built-in fallback is 0, so getting 1 proves that
  // the shipped "inside" was used after "nowhere" was refused.
  EXPECT_EQ(doc.choice("sim.mode", 0, {"outside", "inside"}), 1);
  EXPECT_TRUE(doc.flag("sim.flag", false));
  EXPECT_EQ(doc.text("key", "none"), "abc");
  EXPECT_DOUBLE_EQ(doc.number("sim.absent", 7, 0, 10), 7) << "absent everywhere: the built-in value";

  // Types, ranges and choices are known only from the calls above, so the problems can be looked
  // at only after the values are read.
  const std::string problems = allProblems(doc.problems());
  EXPECT_NE(problems.find("data/settings.json: sim.wait: expected a number from 0 to 10, found \"soon\""),
            std::string::npos)
      << problems;
  EXPECT_NE(problems.find("data/settings.json: sim.mode: expected one of \"outside\", \"inside\", found \"nowhere\""),
            std::string::npos)
      << problems;
  // Two problems, for wait and mode: the absent key and the good values add none.
  EXPECT_EQ(doc.problems().size(), 2u) << problems;
}

// Both ends of the range count as inside it: 0 and 1 pass. A value outside is refused, not
// clamped, so 1.5 gives the fallback 0.75 and not 1.
TEST(SettingsDocument, RangesAndTypesAreChecked) {
  struct Case {
    const char* value;
    bool ok;
  } cases[] = {{"0.25", true},  {"0", true},     {"1", true},    {"1.5", false},    {"-0.1", false},
               {"true", false}, {"null", false}, {"[1]", false}, {"\"0.5\"", false}};
  for (const Case& c : cases) {
    // The value's text is pasted into an object, as in {"f": 1.5}, so it goes through the parser
    // just as it would in a file. The shipped side is empty, which leaves the built-in value as
    // the only fallback.
    SettingsDocument doc = SettingsDocument::fromJson(json::object(), "shipped",
                                                      json::parse(std::string(R"({"f": )") + c.value + "}"), "over");
    const double v = doc.number("f", 0.75, 0, 1);
    EXPECT_EQ(doc.problems().empty(), c.ok) << c.value;
    if (!c.ok) {
      EXPECT_DOUBLE_EQ(v, 0.75) << c.value;
    }
  }
}

// What counts is the value, not its spelling: 5.0, 5e0 and 0.5e1 all read as 5. 5.5 has a real
// part, while 1e1 is whole but is 10, above the limit of 7. The limit itself is accepted.
TEST(SettingsDocument, AWholeNumberHasNoRealPartHoweverItIsWritten) {
  struct Case {
    const char* value;
    double want;  // the fallback, 3, when refused
  } cases[] = {{"5", 5},   {"5.0", 5}, {"5e0", 5},  {"-0", 0},    {"0.5e1", 5}, {"5.5", 3},
               {"1e1", 3}, {"-1", 3},  {"true", 3}, {"\"5\"", 3}, {"null", 3},  {"7", 7}};
  for (const Case& c : cases) {
    SettingsDocument doc = SettingsDocument::fromJson(json::object(), "shipped",
                                                      json::parse(std::string(R"({"n": )") + c.value + "}"), "over");
    EXPECT_EQ(doc.wholeNumber("n", 3, 0, 7), c.want) << c.value;
    // A wanted value of 3 doubles as the mark of a refusal, so no accepted case in the table may
    // have the value 3.
    EXPECT_EQ(doc.problems().empty(), c.want != 3) << c.value;
    if (!doc.problems().empty()) {
      EXPECT_NE(doc.problems()[0].text().find("a whole number from 0 to 7"), std::string::npos)
          << doc.problems()[0].text();
    }
  }
  // The simulated services read theirs so.
  sdktest::TempDir dir;
  // Neither value may be rounded or cut to fit: 2.5 and 2.7 would then give 2 or 3, while the
  // checks below want 1 and 0. Exactly two problems also means that the shipped file adds none.
  write(dir.path / "settings.json",
        R"({"simulated": {"mediation": {"seed": 2.5}, "appPlatform": {"dependencyStatus": 2.7}}})");
  const auto loaded =
      loadServiceSettings(std::filesystem::path(RF_SOURCE_DIR) / "assets/settings.json", dir.path / "settings.json");
  EXPECT_EQ(loaded.problems.size(), 2u) << allProblems(loaded.problems);
  EXPECT_EQ(loaded.settings.mediation.seed, 1u);
  EXPECT_EQ(loaded.settings.analytics.dependencyStatus, 0);
}

TEST(ServiceSettingsFile, ShippedSettingsLoadCleanly) {
  // An empty override path stands for no override, and reports nothing.
  const auto loaded = loadServiceSettings(std::filesystem::path(RF_SOURCE_DIR) / "assets/settings.json", {});
  EXPECT_TRUE(loaded.problems.empty()) << allProblems(loaded.problems);
  const ServiceSettings& s = loaded.settings;
  // Only the form of the keys is checked, so the shipped ones can be replaced without touching
  // this test.
  EXPECT_TRUE(isHexKey(s.mediationAppKey, 8));
  EXPECT_TRUE(isHexKey(s.analyticsAppKey, 24));
  EXPECT_FALSE(s.appPkg.empty());
  EXPECT_FALSE(s.uniqueUserId.empty());
  EXPECT_FALSE(s.publisherId.empty());
  EXPECT_EQ(s.privacyPolicyUrl.rfind("https://", 0), 0u);
}

// One override file is rewritten for each step. Each write replaces it whole and each load starts
// again from the shipped file, so nothing carries over from the step before.
TEST(ServiceSettingsFile, DataFolderFileOverridesAndIsReportedByNameWhenBad) {
  sdktest::TempDir dir;
  const auto shipped = dir.path / "shipped.json";
  const auto over = dir.path / "settings.json";
  write(shipped, R"({"AdsControl": {"appKey": "1f2e3d4c", "appPkg": "com.a"},
                     "EventRecord": {"appKey": "0aa89f74724a993c3833d63d", "uniqueUserId": "ch"},
                     "AdConfig": {"publisherId": "pub-1", "privacyPolicyUrl": "https://a.example/p"},
                     "simulated": {"mediation": {"fillRate": 1, "loadSeconds": 1},
                                   "consent": {"region": "outside"}}})");

  write(over, R"({"simulated": {"mediation": {"fillRate": 0}, "consent": {"region": "inside"}},
                  "AdsControl": {"appPkg": "com.b"}})");
  auto loaded = loadServiceSettings(shipped, over);
  EXPECT_TRUE(loaded.problems.empty()) << allProblems(loaded.problems);
  EXPECT_EQ(loaded.settings.mediation.fillRate, 0);
  EXPECT_EQ(loaded.settings.mediation.loadSeconds, 1) << "siblings of an overridden key stay";
  EXPECT_EQ(loaded.settings.consent.region, ConsentRegion::Inside);
  EXPECT_EQ(loaded.settings.appPkg, "com.b");
  EXPECT_EQ(loaded.settings.mediationAppKey, "1f2e3d4c");

  // Both values are texts, so their type is right and only their form is wrong. Each is reported
  // under the override's path, and the shipped value is used in its place.
  write(over,
        R"({"AdsControl": {"appKey": "secret-not-hex"}, "AdConfig": {"privacyPolicyUrl": "file:///etc/passwd"}})");
  loaded = loadServiceSettings(shipped, over);
  const std::string problems = allProblems(loaded.problems);
  EXPECT_NE(problems.find(over.string() + ": AdsControl.appKey: expected 8 hexadecimal digits"), std::string::npos)
      << problems;
  EXPECT_NE(problems.find(over.string() + ": AdConfig.privacyPolicyUrl: expected an http:// or https:// address"),
            std::string::npos)
      << problems;
  EXPECT_EQ(problems.find("secret-not-hex"), std::string::npos) << "a key never appears in a message";
  EXPECT_EQ(loaded.settings.mediationAppKey, "1f2e3d4c") << "the shipped key stays";
  EXPECT_EQ(loaded.settings.privacyPolicyUrl, "https://a.example/p");

  // The position is line and column, both counted from 1. In the second line the 0 is at column
  // 43, the first comma at 44 and the second, where parsing fails, at 45.
  write(over, "{\n  \"simulated\": {\"mediation\": {\"fillRate\": 0,,}}\n}\n");
  loaded = loadServiceSettings(shipped, over);
  ASSERT_EQ(loaded.problems.size(), 1u) << allProblems(loaded.problems);
  EXPECT_EQ(loaded.problems[0].text(), over.string() + ":2:45: is not valid JSON");
  // The 0 stands before the error in the text, yet it is not used: the value is still the shipped
  // 1.
  EXPECT_EQ(loaded.settings.mediation.fillRate, 1) << "a broken override is ignored whole";

  // Valid JSON, but not an object, so there are no keys to merge.
  write(over, "[1, 2]");
  loaded = loadServiceSettings(shipped, over);
  EXPECT_EQ(allProblems(loaded.problems), over.string() + ": must hold a JSON object\n");

  // A link to nowhere, or to itself, is said as such; the shipped values stand.
  for (const auto& target : {dir.path / "gone.json", over}) {
    // create_symlink fails if the name is taken, so the old file or link has to go first. Removing
    // a link removes the link itself, not what it points to. The first target was never created;
    // the second makes the link point to its own path.
    std::filesystem::remove(over);
    std::filesystem::create_symlink(target, over);
    loaded = loadServiceSettings(shipped, over);
    EXPECT_EQ(allProblems(loaded.problems), over.string() + ": is a link to no file\n") << target;
    EXPECT_EQ(loaded.settings.mediation.fillRate, 1);
  }

  // Only the start of the text is compared, so this pins the message about the shipped file and
  // leaves open what may follow it.
  loaded = loadServiceSettings(dir.path / "missing.json", dir.path / "none.json");
  EXPECT_EQ(allProblems(loaded.problems).rfind((dir.path / "missing.json").string() + ": cannot be read", 0), 0u)
      << allProblems(loaded.problems);
}

// A section of the wrong type gives one problem, at the section, and none for the keys beneath it.
// A list or a text is described by its kind or length rather than quoted, so a key written where
// its section belongs does not show up in the message.
TEST(ServiceSettingsFile, MistypedSectionsAndUnknownKeysInTheOverrideAreReported) {
  const json shipped = json::parse(R"({"about": "x", "AdsControl": {"appKey": "1f2e3d4c", "appPkg": "com.a"},
                                       "simulated": {"mediation": {"fillRate": 1, "loadSeconds": 1}}})");
  struct Case {
    const char* overrides;
    const char* problem;  // "" for none
  } cases[] = {
      {R"({"simulated": {"mediation": 5}})", "over: simulated.mediation: expected an object, found 5"},
      {R"({"simulated": [1, 2]})", "over: simulated: expected an object, found a list"},
      {R"({"AdsControl": "0123abcd"})", "over: AdsControl: expected an object, found a text of 8 characters"},
      {R"({"simulated": {"mediation": {"fillRat": 0}}})", "over: simulated.mediation.fillRat: is not a known key"},
      {R"({"simulatd": {"mediation": {"fillRate": 0}}})", "over: simulatd: is not a known key"},
      {R"({"simulated": {"host": {"bonusAmount": 3, "bonus": 1}}})", "over: simulated.host.bonus: is not a known key"},
      // Keys read but missing from the shipped file, and shipped keys no one reads, are known.
      {R"({"simulated": {"host": {"bonusAmount": 3}}, "about": "mine"})", ""},
  };
  for (const Case& c : cases) {
    SettingsDocument doc = SettingsDocument::fromJson(shipped, "shipped", json::parse(c.overrides), "over");
    const auto loaded = readServiceSettings(doc);
    const std::string problems = allProblems(loaded.problems);
    EXPECT_EQ(problems, c.problem[0] ? std::string(c.problem) + "\n" : "") << c.overrides;
    // This also covers the misspelt "fillRat": its 0 must not reach fillRate.
    EXPECT_EQ(loaded.settings.mediation.fillRate, 1) << c.overrides << ": the shipped value stays";
    EXPECT_EQ(loaded.settings.mediationAppKey, "1f2e3d4c") << c.overrides;
  }
}

TEST(ServiceSettingsFile, LogLinesMaskTheKeys) {
  ServiceSettings s = sdktest::quickSettings();
  std::string all;
  // The lines are joined so that one search covers them all. A key may show that it is set and how
  // long it is, but not its digits.
  for (const auto& l : describeForLog(s)) all += l + "\n";
  EXPECT_EQ(all.find(s.mediationAppKey), std::string::npos) << all;
  EXPECT_EQ(all.find(s.analyticsAppKey), std::string::npos) << all;
  EXPECT_NE(all.find("mediation appKey set (8 characters)"), std::string::npos) << all;
  EXPECT_EQ(maskSecret(""), "not set");
}

}  // namespace
