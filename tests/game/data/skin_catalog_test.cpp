// The skin data: the shipped skins.json, and bad documents reported by file and field.
#include "game/data/skin_catalog.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/game/data/data_fixture.h"

namespace {
using nlohmann::json;
using rf::SkinCatalog;

// A valid 20-skin document is built in memory, and SkinCatalog is checked against it, against
// spoiled copies of it and against files on disk. Parse works on a document already in memory and
// uses the given file name only for its messages, Read returns a catalog of its own, and Load and
// Instance deal with the shared one. A failure gives an empty result plus an error text with the
// file and the field. The document leaves out pattern and secondaryColor, so it also serves to
// test their defaults.
json validDoc() {
  json doc;
  doc["splats"] = {{"Splat_A", "#FF8C42"}, {"Splat_B", "#3A86FF"}};
  // In this json library a braced list of pairs that all begin with a string becomes an object, so
  // splats maps names to colours. The key frames begin with numbers and stay arrays of time and
  // value. Odd ids get Splat_B, even ids Splat_A.
  for (int i = 0; i < 20; ++i)
    doc["skins"].push_back({{"id", i},
                            {"name", "Skin " + std::to_string(i)},
                            {"color", "#FF8C42"},
                            {"colorId", i},
                            {"effectName", i % 2 ? "Splat_B" : "Splat_A"},
                            {"jumpForce", 5},
                            {"donghuaAnimation", {{0, 1}, {0.1, 1.25}, {0.8, 1}}}});
  return doc;
}

class SkinCatalogFileTest : public rf_test::GameDataTest {};

TEST_F(SkinCatalogFileTest, ShippedSkinsAreComplete) {
  eng::resources::setAssetRoot(RF_TEST_ASSETS);
  std::string error;
  auto cat = SkinCatalog::Read("skins", &error);
  ASSERT_TRUE(cat) << error;
  ASSERT_EQ(cat->skins().size(), 20u);
  for (const rf::SkinDef& s : cat->skins()) {
    SCOPED_TRACE(s.name);
    // find must return the address of the element inside skins(), not of a copy.
    EXPECT_EQ(&s, cat->find(s.id));
    EXPECT_GE(s.colorId, 0);
    EXPECT_LT(s.colorId, 20);
    EXPECT_EQ(s.jumpForce, 5.0f);
    EXPECT_TRUE(cat->splatColors().count(s.effectName));
    // A squash: wider than round at some point, back to round at both ends, never flattened away.
    float widest = 0;
    // Adding 0.01f repeatedly gathers rounding error, so the loop may not land exactly on 0.8;
    // both ends are therefore checked separately after it.
    for (float t = 0; t <= 0.8f; t += 0.01f) {
      float x = s.donghuaAnimation.evaluate(t);
      EXPECT_GT(x, 0.5f);
      EXPECT_LT(x, 1.5f);
      widest = std::max(widest, x);
    }
    EXPECT_GT(widest, 1.1f);
    EXPECT_FLOAT_EQ(s.donghuaAnimation.evaluate(0), 1.0f);
    EXPECT_FLOAT_EQ(s.donghuaAnimation.evaluate(0.8f), 1.0f);
  }
}

TEST(SkinCatalog, DefaultsFillOptionalFields) {
  std::string error;
  auto cat = SkinCatalog::Parse(validDoc(), "skins.json", &error);
  ASSERT_TRUE(cat) << error;
  const rf::SkinDef& s = *cat->find(3);
  EXPECT_EQ(s.pattern, rf::SkinPattern::Solid);
  EXPECT_EQ(s.secondaryColor, s.color);
  EXPECT_EQ(s.effectName, "Splat_B");
  // Ids run from 0 to 19, so 20 and -1 are the nearest misses on either side, and both give null
  // instead of reading outside the list.
  EXPECT_EQ(cat->find(20), nullptr);
  EXPECT_EQ(cat->find(-1), nullptr);
}

TEST(SkinCatalog, BadDocumentsNameTheFileAndTheField) {
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
    const char* fault;
  };
  // Each row breaks one thing and gives the start of the message expected for it. The value
  // 4294967298 is 2^32 + 2: cut to 32 bits it would become 2, a valid colorId, so the range has to
  // be checked before narrowing. Likewise 1e300 has no finite float value.
  const Case cases[] = {
      {"missing effectName", [](json& d) { d["skins"][3].erase("effectName"); }, "skins[3].effectName: missing"},
      {"jumpForce as text", [](json& d) { d["skins"][0]["jumpForce"] = "5"; }, "skins[0].jumpForce: expected a number"},
      {"colorId as real", [](json& d) { d["skins"][2]["colorId"] = 2.5; },
       "skins[2].colorId: expected a whole number in 0..19, got 2.5"},
      {"colorId past 32 bits", [](json& d) { d["skins"][2]["colorId"] = 4294967298LL; },
       "skins[2].colorId: expected a whole number in 0..19, got 4294967298"},
      {"jumpForce beyond a float", [](json& d) { d["skins"][0]["jumpForce"] = 1e300; },
       "skins[0].jumpForce: expected a number in 0.1..50"},
      {"jumpForce negative", [](json& d) { d["skins"][0]["jumpForce"] = -5; }, "skins[0].jumpForce: expected a number"},
      {"19 skins", [](json& d) { d["skins"].erase(19); }, "skins: holds 19 skins"},
      {"ids out of order", [](json& d) { d["skins"][5]["id"] = 6; }, "skins[5].id: expected 5"},
      {"unknown pattern", [](json& d) { d["skins"][1]["pattern"] = "plaid"; }, "skins[1].pattern"},
      {"bad colour", [](json& d) { d["skins"][4]["color"] = "#12345"; }, "skins[4].color"},
      {"splat without colour", [](json& d) { d["skins"][6]["effectName"] = "Splat_C"; },
       "skins[6].effectName: \"Splat_C\""},
      {"squash not back to 1",
       [](json& d) {
         d["skins"][8]["donghuaAnimation"][2] = {0.8, 1.2};
       },
       "skins[8].donghuaAnimation[2]"},
      {"squash past 0.8 s",
       [](json& d) {
         // The end value 1 is correct here, so only the time can be at fault, and the message
         // points at element [0] of the pair.
         d["skins"][8]["donghuaAnimation"][2] = {1.0, 1};
       },
       "skins[8].donghuaAnimation[2][0]: expected a number in 0..0.8, got 1.0"},
      {"squash times backwards",
       [](json& d) {
         // The first key frame is also at time 0, so this shows that equal times are refused, not
         // just falling ones.
         d["skins"][9]["donghuaAnimation"][1] = {0.0, 1.2};
       },
       "skins[9].donghuaAnimation[1]: times must increase"},
      {"no skins list", [](json& d) { d.erase("skins"); }, "skins: missing"},
      {"no splats", [](json& d) { d.erase("splats"); }, "splats: missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh document for each row keeps one row's damage from reaching the next.
    json doc = validDoc();
    c.spoil(doc);
    std::string error;
    EXPECT_FALSE(SkinCatalog::Parse(doc, "/data/skins.json", &error));
    EXPECT_NE(error.find("/data/skins.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
}

TEST_F(SkinCatalogFileTest, UnparsableFileIsReportedWithLineAndColumn) {
  // The doubled comma is on the third line of the text, which is why the error must contain ":3:"
  // after the path.
  rf_test::writeFile(assets() / "skins.json", "{\n  \"skins\": [\n    {\"id\": 0,,}\n  ]\n}\n");
  std::string error;
  EXPECT_FALSE(SkinCatalog::Load(&error));
  EXPECT_NE(error.find((assets() / "skins.json").string() + ":3:"), std::string::npos) << error;
  // After a failed load the shared catalog is still usable, but holds no skins.
  EXPECT_TRUE(SkinCatalog::Instance().skins().empty());
}

TEST_F(SkinCatalogFileTest, SharedCatalogLoadsLazily) {
  // Nothing calls Load here: the first Instance() reads the file, so it has to be in place before
  // that.
  rf_test::writeFile(assets() / "skins.json", validDoc().dump());
  EXPECT_EQ(SkinCatalog::Instance().skins().size(), 20u);
  EXPECT_FALSE(logged("skins:"));
}

}  // namespace
