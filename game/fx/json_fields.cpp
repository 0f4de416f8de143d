// JsonFields: the reads and the colour notation.
#include "game/fx/json_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <locale>
#include <sstream>

namespace rf {
namespace {

// The result is 0..15, or -1 for a character that is no hex digit, so parseHex can spot a bad pair
// by its sign.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool parseHex(const std::string& s, glm::vec4& out) {
  // Seven characters are "#rrggbb" and nine are "#rrggbbaa". An empty text is turned away here,
  // before s[0] is looked at.
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  // Alpha starts at 1, so a seven-character colour, which has no fourth pair, comes out opaque.
  float c[4] = {1, 1, 1, 1};
  // `i` steps over the digit pairs behind the '#'. With seven characters it takes 0, 2 and 4, the
  // last pair being s[5] and s[6]; i / 2 is then the component.
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
    int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    // "#ff8000" gives 255, 128 and 0, stored as 1.0, about 0.502 and 0.0.
    c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// The classic locale keeps the decimal point a dot whatever the process locale is. The stream's
// default six significant digits also hide the noise of a widened float: 0.1f prints as 0.1.
std::string numberText(double v) {
  std::ostringstream s;
  s.imbue(std::locale::classic());
  s << v;
  return s.str();
}

// The checks alone, without a word: a field that passes builds no text at all.
bool floatInRange(const nlohmann::json& v, float& out, float min, float max) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  // NaN compares false against both bounds, so the range tests alone would let it through.
  if (!std::isfinite(d) || d < min || d > max) return false;
  out = static_cast<float>(d);
  return true;
}

// Takes both notations and records no fault; parseColor words the message. `out` is written only
// on success, so a caller's default survives a bad value.
bool colorOf(const nlohmann::json& v, glm::vec4& out) {
  if (const auto* text = v.get_ptr<const std::string*>()) return parseHex(*text, out);
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
  // Ones to begin with, so [r, g, b] gets alpha 1. The components gather here because a bad third
  // one must not leave `out` half written.
  glm::vec4 c{1.0f};
  for (std::size_t i = 0; i < v.size(); ++i) {
    // The kind is tested first: get<float>() on a text element would throw.
    if (!v[i].is_number() || v[i].get<float>() < 0.0f || v[i].get<float>() > 1.0f) return false;
    c[static_cast<int>(i)] = v[i].get<float>();
  }
  out = c;
  return true;
}

// What a bad value was, for the message; long values are cut.
std::string describe(const nlohmann::json& v) {
  if (v.is_null()) return "got null";
  if (v.is_boolean()) return std::string("got ") + (v.get<bool>() ? "true" : "false");
  if (v.is_string()) return "got a text";
  if (v.is_array()) return "got a list";
  if (v.is_object()) return "got an object";
  // Numbers come down to here and are shown as JSON writes them.
  std::string d = v.dump();
  if (d.size() > 32) d = d.substr(0, 32) + "...";
  return "got " + d;
}

}  // namespace

void JsonFields::fail(std::string_view where, std::string_view problem) {
  // error_ is also the flag behind ok(). The separators added below keep it from being empty, even
  // for an empty `problem`.
  if (!error_.empty()) return;
  error_ = file_ + ": " + std::string(where) + ": " + std::string(problem);
}

std::string JsonFields::join(std::string_view where, std::string_view name) {
  // An empty `where` is the top of the document, so no dot is put in front: "PoolList" there, but
  // "PoolList[3].Name" for a field further in.
  if (where.empty()) return std::string(name);
  return std::string(where) + "." + std::string(name);
}

std::string JsonFields::index(std::string_view where, std::size_t i) {
  return std::string(where) + "[" + std::to_string(i) + "]";
}

// The pointer leads into `obj` and lasts only as long as that document does. nullptr means either
// a fault or an absent optional field; the readers tell the two apart with ok().
const JsonFields::json* JsonFields::field(const json& obj, std::string_view where, const char* name, bool required) {
  if (!obj.is_object()) {
    fail(where.empty() ? "(top level)" : where, "expected an object");
    return nullptr;
  }
  // A field holding null counts as present, so it goes on to the reader's kind check and fails
  // there, even when optional.
  auto it = obj.find(name);
  if (it == obj.end()) {
    if (required) fail(join(where, name), "missing");
    return nullptr;
  }
  return &*it;
}

const JsonFields::json* JsonFields::array(const json& obj, std::string_view where, const char* name) {
  const json* v = field(obj, where, name);
  if (v && !v->is_array()) {
    fail(join(where, name), "expected an array");
    return nullptr;
  }
  return v;
}

bool JsonFields::readString(const json& obj, std::string_view where, const char* name, std::string& out,
                            bool required) {
  const json* v = field(obj, where, name, required);
  // An absent optional field succeeds only while no fault is recorded: after an earlier one this
  // returns false too.
  if (!v) return ok();
  if (!v->is_string()) {
    fail(join(where, name), "expected a text");
    return false;
  }
  out = v->get_ref<const std::string&>();
  return true;
}

bool JsonFields::readInt(const json& obj, std::string_view where, const char* name, int& out, int min, int max,
                         bool required) {
  const json* v = field(obj, where, name, required);
  if (!v) return ok();
  // Compared before narrowing: get<int>() of a larger number would wrap.
  bool inRange = false;
  // Unsigned comes first because is_number_integer() is true for unsigned values as well, and one
  // above the signed 64-bit range would turn negative in the branch below.
  if (v->is_number_unsigned()) {
    const std::uint64_t u = v->get<std::uint64_t>();
    // A negative `max` is ruled out before its cast, which would make it a huge number that
    // everything fits under. A `min` of zero or less needs no test, as `u` cannot be below it.
    inRange = max >= 0 && u <= static_cast<std::uint64_t>(max) && (min <= 0 || u >= static_cast<std::uint64_t>(min));
  } else if (v->is_number_integer()) {
    inRange = v->get<std::int64_t>() >= min && v->get<std::int64_t>() <= max;
  } else if (v->is_number_float()) {
    // JSON has one kind of number: 2e1 and 20.0 are the whole number 20, as an editor may write it.
    const double d = v->get<double>();
    // 20.5 fails the trunc() comparison, while 20.0 passes and is then held to the range.
    inRange = std::isfinite(d) && std::trunc(d) == d && d >= min && d <= max;
  }
  if (!inRange) {
    fail(join(where, name),
         "expected a whole number in " + std::to_string(min) + ".." + std::to_string(max) + ", " + describe(*v));
    return false;
  }
  // The value is already known to lie in min..max, both ints, so neither cast can lose anything.
  out = v->is_number_float() ? static_cast<int>(v->get<double>()) : static_cast<int>(v->get<std::int64_t>());
  return true;
}

bool JsonFields::floatIn(const json& value, float& out, float min, float max) {
  return floatInRange(value, out, min, max);
}

bool JsonFields::parseFloat(const json& v, std::string_view where, float& out, float min, float max) {
  // A double beyond a float's range would become infinite: checked as a double.
  if (floatInRange(v, out, min, max)) return true;
  fail(where, "expected a number in " + numberText(min) + ".." + numberText(max) + ", " + describe(v));
  return false;
}

bool JsonFields::readFloat(const json& obj, std::string_view where, const char* name, float& out, float min, float max,
                           bool required) {
  const json* v = field(obj, where, name, required);
  if (!v) return ok();
  // The bare check runs first so that a good field never pays for building the joined path. On a
  // bad value parseFloat repeats the check, fails the same way and records the fault.
  return floatInRange(*v, out, min, max) || parseFloat(*v, join(where, name), out, min, max);
}

bool JsonFields::readColor(const json& obj, std::string_view where, const char* name, glm::vec4& out, bool required) {
  const json* v = field(obj, where, name, required);
  if (!v) return ok();
  return colorOf(*v, out) || parseColor(*v, join(where, name), out);
}

bool JsonFields::parseColor(const json& v, std::string_view where, glm::vec4& out) {
  if (colorOf(v, out)) return true;
  // The message follows the shape of the value: a text is quoted back, a list of the right length
  // is blamed on its components, and the rest is told which forms are accepted.
  if (v.is_string())
    fail(where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + v.get<std::string>() + "\"");
  else if (v.is_array() && (v.size() == 3 || v.size() == 4))
    fail(where, "colour components must be numbers in 0..1");
  else
    fail(where, "expected a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])");
  return false;
}

}  // namespace rf
