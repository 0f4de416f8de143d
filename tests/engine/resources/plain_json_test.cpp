// The quick JSON reading gives exactly what the full parser gives, or leaves the text to it;
// the shipped assets all take the quick way.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/resources/resources.h"

namespace eng::resources {
namespace {

using json = nlohmann::json;

// Equal as values and as kinds: the full parser's == holds 1, 1u and 1.0 for one number.
bool Same(const json& a, const json& b) {
  // The full parser stores 7 as unsigned, -7 as signed and 7.0 as float, so a quick reading with
  // the right value but another kind fails here.
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case json::value_t::object: {
      // The walk below tests only the end of a, so the sizes must agree first or j could run past
      // the end of b.
      if (a.size() != b.size()) return false;
      // Members are kept sorted by key, not in the order of the text, so equal objects step
      // through equal keys together.
      for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i.key() != j.key() || !Same(*i, *j)) return false;
      return true;
    }
    case json::value_t::array:
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i)
        if (!Same(a[i], b[i])) return false;
      return true;
    case json::value_t::number_float:
      // 0.0 and -0.0 compare equal, so the sign bit is checked as well.
      return a.get<double>() == b.get<double>() && std::signbit(a.get<double>()) == std::signbit(b.get<double>());
    default:
      return a == b;
  }
}

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(PlainJson, ReadsWhatTheFullParserReads) {
  // The numbers sit on edges: 18446744073709551615 is the largest unsigned 64-bit value;
  // 9007199254740993.0 is 2^53 + 1, halfway between two doubles and rounded to the even
  // 9007199254740992; 1e22 is the last power of ten a double holds exactly; 1e-400 sinks to zero
  // and is no error.
  const std::string cases[] = {
      "{}",
      " [ ] ",
      "\t{\"a\" :\r\n[1, 2.5, \"x\", true, false, null, {}, []]}\n",
      "{\"b\": 1, \"a\": {\"c\": [[[]]]}}",
      "{\"a\": 1, \"a\": {\"x\": 2}}",  // the later member stands
      "{\"a\": [1], \"a\": 2}",
      "\"\"",
      "\"a \\\" \\\\ \\/ \\b \\f \\n \\r \\t z\"",
      "{\"key with \\\"quotes\\\" and a long tail past sixteen\": \"v\"}",
      "0",
      "-0",
      "-0.0",
      "7",
      "-7",
      "18446744073709551615",
      "9223372036854775807",
      "-9223372036854775808",
      "1.5",
      "0.1",
      "-1e-3",
      "1E+2",
      "1e5",
      "2.2250738585072014e-308",
      "1.7976931348623157e308",
      "123456789012345678901234567890.5",
      "9007199254740992.0",
      "9007199254740993.0",
      "0.000000000000000000000123",
      "1e22",
      "1e23",
      "1e-22",
      "1e-23",
      "1e0000000000000000000000000",
      "1e-400",
      Nested(kMaxJsonDepth),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    const auto quick = parsePlainJson(text);
    ASSERT_TRUE(quick.has_value());
    EXPECT_TRUE(Same(*quick, json::parse(text))) << quick->dump() << " vs " << json::parse(text).dump();
  }
}

TEST(PlainJson, NumbersRoundAsTheFullParserRoundsThem) {
  // The fixed seed makes a failing text come up again on the next run.
  std::mt19937_64 random(7);
  const auto digits = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + random() % 10);
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string text = random() % 2 ? "-" : "";
    // At most 18 digits keep a number without fraction or exponent below 2^63 in size, so it still
    // fits an integer.
    std::string whole = digits(1 + static_cast<int>(random() % 18));
    // JSON forbids a zero before further digits, so "042" gets a first digit from 1 to 9; a lone
    // "0" is left.
    if (whole.size() > 1) whole[0] = static_cast<char>('1' + random() % 9);
    text += whole;
    if (random() % 4) text += "." + digits(1 + static_cast<int>(random() % 18));
    // Exponents run from -39 to 39, far from overflow, so the quick reader must take every text
    // made here.
    if (random() % 2) text += (random() % 2 ? "e-" : "e") + std::to_string(random() % 40);
    SCOPED_TRACE(text);
    const auto quick = parsePlainJson(text);
    ASSERT_TRUE(quick.has_value());
    ASSERT_TRUE(Same(*quick, json::parse(text))) << quick->dump() << " vs " << json::parse(text).dump();
  }
}

TEST(PlainJson, LeavesAnythingElseToTheFullParser) {
  struct Case {
    std::string text;
    bool valid;  // whether parseJson takes it
  };
  const Case cases[] = {
      {"", false},
      {"  ", false},
      {"01", false},
      {"1.", false},
      {".5", false},
      {"-", false},
      {"1e", false},
      {"+1", false},
      {"[1,]", false},
      {"{\"a\": 1,}", false},
      {"{\"a\" 1}", false},
      {"{a: 1}", false},
      {"[1 2]", false},
      {"tru", false},
      {"nul", false},
      {"[1] x", false},
      {"\"open", false},
      {"\"a\\x\"", false},
      {std::string("\"a\x01\""), false},
      {std::string("\"a\0b\"", 5), false},
      {"1e400", false},
      {"-1e400", false},
      {"NaN", false},
      {Nested(kMaxJsonDepth + 1), false},
      {"\"\\u0041\\u00e9\"", true},
      {"\"caf\xc3\xa9\"", true},
      {"\xef\xbb\xbf{}", true},
      {"18446744073709551616", true},
      {"-9223372036854775809", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(parsePlainJson(c.text).has_value());
    std::string error;
    const auto doc = parseJson(c.text, "f.json", &error);
    EXPECT_EQ(doc.has_value(), c.valid) << error;
    if (doc) {
      EXPECT_TRUE(Same(*doc, json::parse(c.text)));
    } else {
      EXPECT_EQ(error.rfind("f.json:", 0), 0u) << error;
    }
  }
}

TEST(PlainJson, EveryShippedAssetTakesTheQuickWay) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(RF_TEST_ASSETS)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto quick = parsePlainJson(text.str());
    ASSERT_TRUE(quick.has_value());
    EXPECT_TRUE(Same(*quick, json::parse(text.str())));
    ++files;
  }
  // Without a floor on the count, a directory holding no JSON would pass with nothing checked.
  EXPECT_GE(files, 7);
}

}  // namespace
}  // namespace eng::resources
