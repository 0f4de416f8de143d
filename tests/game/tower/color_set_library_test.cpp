// Colour themes: the shipped list (one readable theme per skin), the guarded lookup, and bad
// or short lists reported with their file.
#include "game/tower/color_set_library.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "tests/game/data/data_fixture.h"

namespace {
using rf::ColorSetLibrary;

// Checks the colour theme list both as shipped and as small documents written into the test's
// asset folder. A test writes colorset.json first and then either calls Load, which answers with a
// bool and an error text, or goes straight to Instance and relies on the library reading the file
// by itself. Complaints that do not fail a load are looked for in the captured log. The colour
// distance used for the shipped themes compares red, green and blue only, so alpha has no part in
// it.
float distance(const glm::vec4& a, const glm::vec4& b) { return glm::length(glm::vec3(a) - glm::vec3(b)); }

class ColorSetLibraryTest : public rf_test::GameDataTest {
 protected:
  // Returned as JSON rather than text so that a case can spoil one field before it is written. The
  // ambient and light colours are left out on purpose of the default checks further down.
  static nlohmann::json themeDoc(int ballId) {
    return {{"ballId", ballId},
            {"bg", {{"top", "#7CCBF5"}, {"bottom", "#E8F6FF"}}},
            {"yuanhuan", "#2F4FD8"},
            {"toumingyuanhuan", "#FF7EC280"},
            {"dibuyuanhuan", {"#FFC93C", "#FF6FA0"}},
            {"preName", "Break_Shards"}};
  }
  static std::string themeJson(int ballId) { return themeDoc(ballId).dump(); }
  // Each theme's ballId is its place in the list, so a count of 3 writes ids 0, 1 and 2.
  void writeThemes(int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list += (i ? ", " : "") + themeJson(i);
    rf_test::writeFile(assets() / "colorset.json", "{\"list\": [" + list + "]}");
  }
  std::string themeFile() const { return (assets() / "colorset.json").string(); }
};

TEST_F(ColorSetLibraryTest, ShippedThemesAreCompleteAndReadable) {
  eng::resources::setAssetRoot(RF_TEST_ASSETS);
  std::string error;
  ASSERT_TRUE(ColorSetLibrary::Load(&error)) << error;
  const auto& list = ColorSetLibrary::Instance().List().list;
  ASSERT_EQ(list.size(), 20u);
  // A load can succeed and still log a complaint, so success alone does not prove the shipped list
  // is complete.
  EXPECT_FALSE(logged("themes:")) << logText();

  const glm::vec4 deadly{0.86f, 0.08f, 0.12f, 1};  // the obstacles' red
  std::set<std::string> names;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const rf::AmbientColorSet& t = list[i];
    SCOPED_TRACE(t.name);
    EXPECT_EQ(t.ballId, static_cast<int>(i));
    // insert reports false for a name already in the set, which catches two themes sharing a name.
    EXPECT_TRUE(names.insert(t.name).second);
    ASSERT_TRUE(t.yuanhuan && t.toumingyuanhuan);
    ASSERT_FALSE(t.dibuyuanhuan.empty());
    EXPECT_FALSE(t.yuanhuan->transparent);
    EXPECT_EQ(t.yuanhuan->color.a, 1.0f);
    EXPECT_TRUE(t.toumingyuanhuan->transparent);
    // Glassy, but too dense for the rings below to show through and merge with it.
    EXPECT_GE(t.toumingyuanhuan->color.a, 0.8f);
    // As an alpha byte the allowed band is about CC to EA; the 80 used by themeDoc would fall well
    // below it.
    EXPECT_LE(t.toumingyuanhuan->color.a, 0.92f);

    // Solid rings stand out from the whole background; obstacles stand out from the rings they
    // sit on. (How the breakable part stands apart: theme_contrast_test.)
    EXPECT_GE(distance(t.yuanhuanColor, t.bg.top), 0.35f);
    EXPECT_GE(distance(t.yuanhuanColor, t.bg.bottom), 0.35f);
    // For scale: the solid colour #2F4FD8 from themeDoc lies about 1.02 from this red.
    EXPECT_GE(distance(deadly, t.yuanhuanColor), 0.45f);
  }
}

TEST_F(ColorSetLibraryTest, IndexOutsideTheListIsLoggedAndGivesThemeZero) {
  writeThemes(20);
  const ColorSetLibrary& lib = ColorSetLibrary::Instance();
  // Addresses are compared, because the themes written here differ in little but their id.
  EXPECT_EQ(&lib.GetTheme(7), &lib.List().list[7]);
  for (int bad : {20, -1, 1000}) {
    SCOPED_TRACE(bad);
    // Without this, a message from an earlier round would still be in the capture.
    eng::log::clearCapture();
    EXPECT_EQ(&lib.GetTheme(bad), &lib.List().list[0]);
    EXPECT_TRUE(logged("no theme " + std::to_string(bad))) << logText();
  }
}

TEST_F(ColorSetLibraryTest, ShortListLoadsButIsReportedWithTheFile) {
  writeThemes(3);
  std::string error;
  EXPECT_TRUE(ColorSetLibrary::Load(&error)) << error;
  EXPECT_TRUE(logged(themeFile() + ": list holds 3 themes")) << logText();
  // Index 5 lies inside a full list but past these three themes, so the fallback must go by the
  // size actually loaded.
  EXPECT_EQ(&ColorSetLibrary::Instance().GetTheme(5), &ColorSetLibrary::Instance().List().list[0]);
}

TEST_F(ColorSetLibraryTest, BadThemeFailsTheLoadNamingFileAndField) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> spoil;
    const char* fault;
  };
  const Case cases[] = {
      {"no preName", [](nlohmann::json& t) { t.erase("preName"); }, "list[1].preName: missing"},
      {"empty preName", [](nlohmann::json& t) { t["preName"] = ""; }, "list[1].preName: empty"},
      {"no solid colour", [](nlohmann::json& t) { t.erase("yuanhuan"); }, "list[1].yuanhuan: missing"},
      {"no background", [](nlohmann::json& t) { t.erase("bg"); }, "list[1].bg: missing"},
      {"background without bottom", [](nlohmann::json& t) { t["bg"].erase("bottom"); }, "list[1].bg.bottom: missing"},
      {"bad glass colour", [](nlohmann::json& t) { t["toumingyuanhuan"] = "#FF7EC2Z0"; }, "list[1].toumingyuanhuan"},
      {"goal colours empty", [](nlohmann::json& t) { t["dibuyuanhuan"] = nlohmann::json::array(); },
       "list[1].dibuyuanhuan: needs 1 to 8 colours"},
      {"goal colour out of range",
       [](nlohmann::json& t) {
         // Only the second goal colour is replaced, so the message has to name index 1 within the
         // list as well as the theme.
         t["dibuyuanhuan"][1] = {1, 2, 0};
       },
       "list[1].dibuyuanhuan[1]"},
      {"ballId as text", [](nlohmann::json& t) { t["ballId"] = "1"; },
       "list[1].ballId: expected a whole number in 0..63, got a text"},
      {"ballId negative", [](nlohmann::json& t) { t["ballId"] = -1; },
       "list[1].ballId: expected a whole number in 0..63, got -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The spoiled theme sits second, after a good one, which is why the expected faults begin with
    // list[1].
    nlohmann::json bad = themeDoc(1);
    c.spoil(bad);
    rf_test::writeFile(assets() / "colorset.json", "{\"list\": [" + themeJson(0) + ", " + bad.dump() + "]}");
    std::string error;
    EXPECT_FALSE(ColorSetLibrary::Load(&error));
    EXPECT_NE(error.find(themeFile() + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    // The good theme in front is not kept either: a failed load leaves no partial list.
    EXPECT_TRUE(ColorSetLibrary::Instance().List().list.empty());
  }
}

TEST_F(ColorSetLibraryTest, MissingListStillAnswersWithAPlainTheme) {
  // No list is written here, so the returned reference must come from a built-in theme.
  const rf::AmbientColorSet& t = ColorSetLibrary::Instance().GetTheme(0);
  EXPECT_TRUE(logged("themes: colorset")) << logText();
  ASSERT_TRUE(t.yuanhuan);
  EXPECT_EQ(t.ambientColorSet, glm::vec4(1.0f));
  EXPECT_EQ(t.lightColorSet, glm::vec4(1.0f));
}

TEST_F(ColorSetLibraryTest, ThemeCarriesItsColoursIntoSharedMaterials) {
  writeThemes(20);
  const rf::AmbientColorSet& t = ColorSetLibrary::Instance().GetTheme(2);
  EXPECT_EQ(t.ambientColorSet, glm::vec4(1.0f));  // white when not given
  EXPECT_EQ(t.preName, "Break_Shards");
  // The last two digits of #2F4FD8 are blue, 216 / 255 or about 0.847; in the eight-digit glass
  // colour below, the last two are alpha, 128 / 255 or about 0.502.
  EXPECT_NEAR(t.yuanhuan->color.b, 0xD8 / 255.0f, 1e-6f);
  EXPECT_NEAR(t.toumingyuanhuan->color.a, 0x80 / 255.0f, 1e-6f);
  ASSERT_EQ(t.dibuyuanhuan.size(), 2u);
  EXPECT_NEAR(t.dibuyuanhuan[1]->color.r, 1.0f, 1e-6f);
  const rf::BgAndColor look = rf::BgAndColor::From(t);
  EXPECT_EQ(look.yuanhuan, t.yuanhuan);  // shared, not copied
  EXPECT_EQ(look.preName, t.preName);
}

}  // namespace
