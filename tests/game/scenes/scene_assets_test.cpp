// The scene assets (level table, ring and decoration templates) reject values that parse but
// make no sense, naming the file, the field and the range; the shipped files pass.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/core/core.h"
#include "engine/resources/resources.h"
#include "game/scenes/scene_data.h"
#include "game/scenes/template_library.h"

namespace rf {
namespace {

using json = nlohmann::json;

// Feeds spoiled copies of the shipped scene files to the game's own loaders and compares the
// messages they give. A case starts from the file as shipped, changes one value in memory and goes
// through Fault, which picks the loader by the file's path and returns its message, or nothing
// when the document passes. The whole-number test calls the level parser directly because it also
// needs the parsed values. The last two tests work one step earlier, on text that parseJson itself
// must refuse with a line number, before any field is looked at.
json Shipped(const std::string& path) {
  std::ifstream in(std::string(RF_TEST_ASSETS) + "/" + path);
  return json::parse(in);
}

// One spoiled value and the complaint it must cause. Since fault is matched as a part of the
// message, a case may leave out the range or the value found where another case already pins them.
struct Case {
  const char* file;  // under the asset folder
  const char* what;
  std::function<void(json&)> spoil;
  const char* fault;  // a part of the message
};

// Loads `doc` as `file` would be loaded; empty when it passes.
std::string Fault(const std::string& file, const json& doc) {
  std::string error;
  // A new world for each call, so templates registered by one case are not there for the next.
  eng::World world;
  bool ok = false;
  // Any path but the first two goes to the decoration loader, so a further asset file needs a
  // branch of its own here.
  if (file == "scenes/level.json")
    ok = PlaySceneValues::Parse(doc, file, &error).has_value();
  else if (file == "templates/rings.json")
    ok = RegisterRingTemplates(world, doc, file, &error);
  else
    ok = RegisterDecorationTemplates(world, doc, file, &error);
  return ok ? std::string() : error;
}

TEST(SceneAssets, TheShippedFilesPass) {
  for (const char* file : {"scenes/level.json", "templates/rings.json", "templates/decorations.json"}) {
    // The spoiled cases rest on this: only if the untouched file passes does a refusal speak for
    // the changed value.
    SCOPED_TRACE(file);
    EXPECT_EQ(Fault(file, Shipped(file)), "");
  }
}

TEST(SceneAssets, ValuesOutsideTheirRangeNameFileFieldAndRange) {
  // The indices count on the shipped files having those rows. nlohmann's operator[] fills a
  // missing array element or key with null instead of complaining, so a case for a removed row
  // would go on with nulls around its value.
  const Case cases[] = {
      {"scenes/level.json", "a tower of 200000 rings", [](json& d) { d["tier"] = 200000; },
       "scenes/level.json: tier: expected a whole number in 1..200, got 200000"},
      {"scenes/level.json", "the largest int as tier", [](json& d) { d["tier"] = 2147483647; }, "tier: expected"},
      {"scenes/level.json", "a tier past 32 bits", [](json& d) { d["tier"] = 4294967320LL; },
       "tier: expected a whole number in 1..200, got 4294967320"},
      {"scenes/level.json", "no rings", [](json& d) { d["tier"] = 0; }, "tier: expected"},
      {"scenes/level.json", "reward tier negative", [](json& d) { d["rewardTier"] = -1; }, "rewardTier: expected"},
      {"scenes/level.json", "obstacles per group at the largest int",
       [](json& d) { d["levelMessage"][3]["jianciMaxNum"] = 2147483647; },
       "levelMessage[3].jianciMaxNum: expected a whole number in 1..12, got 2147483647"},
      {"scenes/level.json", "100000 obstacles per group",
       [](json& d) { d["levelMessage"][0]["jianciMaxNum"] = 100000; }, "levelMessage[0].jianciMaxNum"},
      {"scenes/level.json", "obstacle groups reversed",
       [](json& d) {
         // Braced numbers become a JSON array. The 1 lies within the 0..12 that the next case
         // shows for the second number, so it is the order of the pair that is at fault.
         d["levelMessage"][2]["jianciduiRange"] = {3, 1};
       },
       "levelMessage[2].jianciduiRange: the first number must not exceed the second"},
      {"scenes/level.json", "a huge obstacle group count",
       [](json& d) {
         // The message quotes 1e+30 itself, so the number has to be judged as read, before any
         // narrowing.
         d["levelMessage"][2]["jianciduiRange"] = {0, 1e30};
       },
       "levelMessage[2].jianciduiRange[1]: expected a number in 0..12, got 1e+30"},
      {"scenes/level.json", "gravity upwards",
       [](json& d) {
         // 26 is inside the -200..200 of the next case, so only the rule about the sign can refuse
         // it.
         d["gravity"] = {0, 26, 0};
       },
       "gravity[1]: must be negative"},
      {"scenes/level.json", "gravity beyond a float",
       [](json& d) {
         // Negative, so the sign rule is content and the range must catch it; a float ends near
         // 3.4e38.
         d["gravity"] = {0, -1e300, 0};
       },
       "gravity[1]: expected a number in -200..200"},
      {"scenes/level.json", "massless ball", [](json& d) { d["ballMass"] = 0; }, "ballMass: expected a number in"},
      {"scenes/level.json", "ball as wide as the tower", [](json& d) { d["ballRadius"] = 3; }, "ballRadius"},
      {"scenes/level.json", "a flat camera", [](json& d) { d["camera"]["fieldOfView"] = 0; }, "camera.fieldOfView"},
      {"scenes/level.json", "no ring names", [](json& d) { d["gameObjs0"] = json::array(); }, "gameObjs0"},
      {"scenes/level.json", "an empty table", [](json& d) { d["levelMessage"] = json::array(); }, "levelMessage"},
      {"templates/rings.json", "a glass centre beyond an int",
       [](json& d) { d["variants"][0]["glass"][0]["center"] = 1e30; },
       "templates/rings.json: variants[0].glass[0].center: expected a number in -360..360, got 1e+30"},
      {"templates/rings.json", "a glass centre beyond a float",
       [](json& d) { d["variants"][1]["glass"][0]["center"] = 1e300; }, "variants[1].glass[0].center: expected"},
      {"templates/rings.json", "no glass", [](json& d) { d["variants"][2]["glass"] = json::array(); },
       "variants[2].glass: needs at least one glass part"},
      {"templates/rings.json", "glass all round", [](json& d) { d["variants"][0]["glass"][0]["span"] = 360; },
       "variants[0].glass[0].span: expected a number in 1..359"},
      {"templates/rings.json", "a thousand walls",
       [](json& d) { d["variants"][1]["walls"] = std::vector<int>(1000, 90); }, "variants[1].walls: holds more than"},
      {"templates/rings.json", "a wall beyond a float", [](json& d) { d["variants"][1]["walls"][0] = -1e300; },
       "variants[1].walls[0]: expected a number in -360..360"},
      {"templates/rings.json", "pieces of a hundredth degree", [](json& d) { d["geometry"]["pieceSpan"] = 0.01; },
       "geometry.pieceSpan: expected a number in 2..360"},
      {"templates/rings.json", "inside out", [](json& d) { d["geometry"]["outerRadius"] = 0.2; },
       "geometry.outerRadius: must exceed innerRadius"},
      {"templates/rings.json", "reward spot beyond a float", [](json& d) { d["reward"]["rewardPians"][0] = 1e39; },
       "reward.rewardPians[0]: expected"},
      {"templates/decorations.json", "an obstacle a kilometre wide", [](json& d) { d["obstacle"]["size"][0] = 1000; },
       "obstacle.size[0]: expected a number in 0.01..4, got 1000"},
      {"templates/decorations.json", "a flat wall", [](json& d) { d["wall"]["height"] = 0; }, "wall.height"},
      {"templates/decorations.json", "a spin beyond a float", [](json& d) { d["rotatingWall"]["speed"] = 1e300; },
       "rotatingWall.speed: expected a number in -1080..1080"},
      {"templates/decorations.json", "a negative coin", [](json& d) { d["coin"]["radius"] = -0.13; }, "coin.radius"},
      {"templates/decorations.json", "an empty grow curve", [](json& d) { d["obstacle"]["growCurve"] = json::array(); },
       "obstacle.growCurve: needs 1 to 32 keys"},
      {"templates/decorations.json", "a grow curve going back in time",
       [](json& d) {
         // A key is a time and a value. This works as long as the shipped key before it has a time
         // of 0.1 or later.
         d["obstacle"]["growCurve"][2] = {0.1, 1};
       },
       "obstacle.growCurve[2]: times must increase"},
      {"templates/decorations.json", "a cover all round", [](json& d) { d["lockCover"]["span"] = 400; },
       "lockCover.span: expected a number in 1..359"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Read again for each case, so no earlier change is left in the document.
    json doc = Shipped(c.file);
    c.spoil(doc);
    const std::string fault = Fault(c.file, doc);
    // A document that wrongly passes gives an empty fault, which holds no file name and fails
    // here.
    EXPECT_NE(fault.find(c.file), std::string::npos) << fault;
    EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
  }
}

TEST(SceneAssets, AWholeNumberReadsAsItselfHoweverItIsWritten) {
  // JSON does not tell 20 from 2e1 or 20.0; -0 is 0. A real part or infinity is still no whole number.
  const struct {
    // Kept as JSON text because the spelling is what is tested: nlohmann parses "20" to an integer
    // but "2e1" and "20.0" to a double, and "-0.0" to a negative zero.
    const char* tier;
    const char* level;  // of the table's first row
    int wantTier, wantLevel;
    // Null means the row must be accepted; otherwise the wanted values are not looked at.
    const char* fault;
  } cases[] = {
      {"20", "0", 20, 0, nullptr},
      {"2e1", "-0", 20, 0, nullptr},
      {"20.0", "0.0", 20, 0, nullptr},
      {"200E0", "-0.0", 200, 0, nullptr},
      {"0.2e2", "1e0", 20, 1, nullptr},
      {"2.5e1", "0", 25, 0, nullptr},
      {"2.55e1", "0", 0, 0, "tier: expected a whole number in 1..200, got 25.5"},
      {"20.5", "0", 0, 0, "tier: expected a whole number in 1..200, got 20.5"},
      {"2e2", "0", 200, 0, nullptr},
      {"2.01e2", "0", 0, 0, "tier: expected a whole number in 1..200, got 201.0"},
      {"0e0", "0", 0, 0, "tier: expected a whole number in 1..200, got 0.0"},
      {"1e300", "0", 0, 0, "tier: expected a whole number in 1..200, got 1e+300"},
      {"20", "-1e0", 0, 0, "levelMessage[0].level: expected a whole number in 0..1000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("tier ") + c.tier + ", level " + c.level);
    json doc = Shipped("scenes/level.json");
    // Whole and in range are both needed: "2.55e1" is 25.5 and no whole number, while "2.01e2" is
    // the whole number 201 but above 200. Both get the same wording.
    doc["tier"] = json::parse(c.tier);
    doc["levelMessage"][0]["level"] = json::parse(c.level);
    std::string error;
    const auto v = PlaySceneValues::Parse(doc, "scenes/level.json", &error);
    if (c.fault) {
      EXPECT_FALSE(v);
      EXPECT_NE(error.find(c.fault), std::string::npos) << error;
      // A refused document leaves no value to look into, so the checks below must be skipped.
      continue;
    }
    // ASSERT rather than EXPECT, since reading through an empty result next would be undefined.
    ASSERT_TRUE(v) << error;
    EXPECT_EQ(v->level.tier, c.wantTier);
    EXPECT_EQ(v->level.levelMessage[0].level, c.wantLevel);
  }
}

TEST(SceneAssets, ANumberBeyondADoubleIsAMalformedFileWithItsPlace) {
  std::string error;
  EXPECT_FALSE(eng::resources::parseJson("{\n  \"tier\": 1e400\n}", "level.json", &error));
  EXPECT_EQ(error.rfind("level.json:2:", 0), 0u) << error;
  EXPECT_NE(error.find("1e400"), std::string::npos) << error;
  // 1e300 still fits a double, so the text is well formed; refusing it as a tier is left to the
  // level parser.
  EXPECT_TRUE(eng::resources::parseJson("{\"tier\": 1e300}", "level.json", &error));
}

TEST(SceneAssets, NestingPastTheLimitIsAMalformedFileWithItsPlace) {
  const auto nested = [](int depth, const std::string& inside = "") {
    // The object is the first level and the lists are the rest: nested(3) is {"a":, a line break,
    // then [[]]}. Depth must be at least 1, and inside lands in the innermost list.
    return "{\"a\":\n" + std::string(depth - 1, '[') + inside + std::string(depth - 1, ']') + "}";
  };
  std::string error;
  // The limit itself is still allowed; one level more is refused below.
  EXPECT_TRUE(eng::resources::parseJson(nested(eng::resources::kMaxJsonDepth), "level.json", &error)) << error;
  // With a limit of 100 there are 99 real levels here and four brackets in the text. Counting
  // those would give 103, and ending the text at its escaped quote would still count the last two
  // and give 101, so either mistake shows as a refusal.
  EXPECT_TRUE(
      eng::resources::parseJson(nested(eng::resources::kMaxJsonDepth - 1, "\"[{\\\"[[\""), "level.json", &error))
      << "brackets in a text do not count: " << error;
  EXPECT_FALSE(eng::resources::parseJson(nested(eng::resources::kMaxJsonDepth + 1), "level.json", &error));
  EXPECT_EQ(error, "level.json:2:" + std::to_string(eng::resources::kMaxJsonDepth) +
                       ": lists and objects nested deeper than 100 levels");
}

}  // namespace
}  // namespace rf
