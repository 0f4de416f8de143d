// Loading, merging and typed reading of settings files.
#include "engine/sdk/settings_file.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>

#include "engine/resources/resources.h"

namespace eng::sdk {
namespace {

// The value at a dotted field, or null. A section on the way that is there but is no object
// sets *notObject to that section's path and value, so the reader can say where it broke.
const nlohmann::json* lookup(const nlohmann::json& doc, const std::string& field,
                             std::pair<std::string, const nlohmann::json*>* notObject = nullptr) {
  // Each pass handles one key: `at` is the value reached so far and `begin` the index where the
  // next key starts.
  const nlohmann::json* at = &doc;
  std::size_t begin = 0;
  while (begin <= field.size()) {
    const std::size_t dot = field.find('.', begin);
    const std::string key = field.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin);
    // Tested before find, since only an object can be searched by key. For
    // "simulated.host.bonusAmount" with "simulated.host" set to 5, `begin` is 15 here and the path
    // reported is the first 14 characters, "simulated.host".
    if (!at->is_object()) {
      if (notObject && begin > 0) *notObject = {field.substr(0, begin - 1), at};
      return nullptr;
    }
    auto it = at->find(key);
    // A missing key leaves *notObject untouched, which is how readFirstGood tells an absent field
    // from a broken section.
    if (it == at->end()) return nullptr;
    at = &*it;
    if (dot == std::string::npos) return at;
    begin = dot + 1;
  }
  return nullptr;
}

// What was found, for a message; texts are not repeated (a key may be among them).
std::string describeFound(const nlohmann::json& v, bool echoText) {
  // The size counts bytes, so a text with letters outside ASCII shows more than its letters.
  if (v.is_string()) {
    if (echoText) return "found \"" + v.get<std::string>() + "\"";
    return "found a text of " + std::to_string(v.get<std::string>().size()) + " characters";
  }
  if (v.is_null()) return "found null";
  if (v.is_object()) return "found an object";
  if (v.is_array()) return "found a list";
  std::string d = v.dump();
  if (d.size() > 40) d = d.substr(0, 40) + "...";
  return "found " + d;
}

// Six significant digits at most, without a locale's separators: 600 reads "600" and 1e6 reads
// "1e+06".
std::string numberText(double v) {
  std::ostringstream s;
  s.imbue(std::locale::classic());
  s << v;
  return s.str();
}

// A settings file is a few kilobytes; a player's file past this is not one (and a pipe or a
// folder under its name would block the start or read as nothing).
constexpr std::uintmax_t kMaxSettingsBytes = 1 << 20;

// The file's text, or empty and *why set.
bool readFile(const std::filesystem::path& path, std::string& out, std::string& why) {
  // The error_code overloads report failure without throwing. is_regular_file follows links, so a
  // link to a real file is accepted; the order of the tests below then separates a folder or pipe,
  // a dangling link, and a path that is missing or out of reach.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (std::filesystem::exists(path, ec))
      why = "is not a file";
    else if (std::filesystem::is_symlink(path, ec))
      why = "is a link to no file";
    else
      why = "cannot be read";
    return false;
  }
  // Checked before any byte is read, so an oversized file never reaches memory. Exactly 1 MiB
  // still passes.
  if (const std::uintmax_t size = std::filesystem::file_size(path, ec); !ec && size > kMaxSettingsBytes) {
    why = "is larger than 1 MiB";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot be read";
    return false;
  }
  std::ostringstream s;
  // An empty file inserts nothing and gives an empty text, which still counts as read; judging it
  // is left to the parser.
  s << in.rdbuf();
  out = s.str();
  return true;
}

// Parses `path` as a JSON object; a problem (with line and column for bad JSON) otherwise.
bool parseObject(const std::filesystem::path& path, const std::string& name, bool shipped, nlohmann::json& out,
                 std::vector<SettingsProblem>& problems) {
  std::string text, why;
  if (!readFile(path, text, why)) {
    problems.push_back({name, "", why, shipped});
    return false;
  }
  // The reason starts with `name`, and the search for ": " below begins after it, so a path
  // containing ": " is not cut short. "s.json:3:5: reason" is reported as "s.json:3:5".
  auto doc = resources::parseJson(text, name, &why);
  if (!doc) {
    // "file:line:column: reason": the place is enough for the player (a number beyond a double
    // is pointed at like a syntax error).
    problems.push_back({why.substr(0, why.find(": ", name.size())), "", "is not valid JSON", shipped});
    return false;
  }
  out = std::move(*doc);
  // Valid JSON can still be a list or a number; `out` is then reset so the caller never sees a
  // value that is not an object.
  if (!out.is_object()) {
    problems.push_back({name, "", "must hold a JSON object", shipped});
    out = nlohmann::json::object();
    return false;
  }
  return true;
}

}  // namespace

void mergeSettings(nlohmann::json& base, const nlohmann::json& overrides) {
  // The recursive call is made with two objects only, so this replacement applies to the documents
  // first passed in.
  if (!overrides.is_object() || !base.is_object()) {
    base = overrides;
    return;
  }
  // {"a": {"x": 1, "y": 2}} under {"a": {"y": 5}} becomes {"a": {"x": 1, "y": 5}}. Lists are
  // replaced whole, and a null override is stored as null rather than removing the key.
  for (auto it = overrides.begin(); it != overrides.end(); ++it) {
    auto at = base.find(it.key());
    if (at != base.end() && at->is_object() && it->is_object())
      mergeSettings(*at, *it);
    else
      base[it.key()] = *it;
  }
}

std::string SettingsProblem::text() const {
  if (field.empty()) return file + ": " + message;
  return file + ": " + field + ": " + message;
}

SettingsDocument SettingsDocument::load(const std::filesystem::path& shipped, const std::filesystem::path& overrides) {
  SettingsDocument d;
  d.shippedName_ = shipped.string();
  d.overridesName_ = overrides.string();
  nlohmann::json s = nlohmann::json::object();
  // Loading goes on with an empty object: the problem is already recorded, and the typed reads
  // then use the overrides or their fallbacks.
  if (!parseObject(shipped, d.shippedName_, true, s, d.problems_)) s = nlohmann::json::object();
  nlohmann::json o = nlohmann::json::object();
  if (!overrides.empty()) {
    std::error_code ec;
    // A link to nowhere (or to itself) is there all the same: said, not taken for no file at all.
    const bool present = std::filesystem::symlink_status(overrides, ec).type() != std::filesystem::file_type::not_found;
    if (present && !ec && !parseObject(overrides, d.overridesName_, false, o, d.problems_))
      o = nlohmann::json::object();
  }
  d.shipped_ = std::move(s);
  d.overrides_ = std::move(o);
  // The merged copy serves merged() alone. Typed reads go to the two sources separately, because
  // merging hides the shipped value under a bad override and loses which file a value came from.
  d.merged_ = d.shipped_;
  mergeSettings(d.merged_, d.overrides_);
  return d;
}

// Null overrides mean there is no such file and are not a problem, while a null shipped document
// is one.
SettingsDocument SettingsDocument::fromJson(nlohmann::json shipped, std::string shippedName, nlohmann::json overrides,
                                            std::string overridesName) {
  SettingsDocument d;
  d.shippedName_ = std::move(shippedName);
  d.overridesName_ = std::move(overridesName);
  if (shipped.is_object())
    d.shipped_ = std::move(shipped);
  else
    d.problems_.push_back({d.shippedName_, "", "must hold a JSON object", true});
  if (overrides.is_object())
    d.overrides_ = std::move(overrides);
  else if (!overrides.is_null())
    d.problems_.push_back({d.overridesName_, "", "must hold a JSON object"});
  d.merged_ = d.shipped_;
  mergeSettings(d.merged_, d.overrides_);
  return d;
}

// Shared by all typed reads. With fillRate 2 in the overrides and 0.8 shipped, the first pass
// records "expected a number from 0 to 1, found 2" and the second accepts 0.8. On false the
// caller's result still holds its fallback.
template <class Expected, class Accept>
bool SettingsDocument::readFirstGood(const std::string& field, Expected expected, Accept accept) {
  const std::pair<const nlohmann::json*, const std::string*> sources[] = {{&overrides_, &overridesName_},
                                                                          {&shipped_, &shippedName_}};
  // Noted even when neither file has the field, so that reportUnknownKeys can recognise it.
  readFields_.push_back(field);
  for (const auto& [doc, name] : sources) {
    std::pair<std::string, const nlohmann::json*> notObject{"", nullptr};
    const nlohmann::json* v = lookup(*doc, field, &notObject);
    std::string found;
    if (v && accept(*v, found)) return true;
    // Absent from this source, which is normal for overrides: try the next one without a problem.
    if (!v && !notObject.second) continue;
    std::string at = field;
    std::string message = "expected ";
    if (v) {
      message.append(expected());
    } else {
      // A section given as a number, a text or a list hides every field under it.
      at = notObject.first;
      found = describeFound(*notObject.second, false);
      message.append("an object");
    }
    message.append(", ").append(found);
    addProblem({*name, at, std::move(message), doc == &shipped_});
  }
  return false;
}

// The first message wins. If "simulated" is a number, every read beneath it fails at that same
// section, and the player sees one line instead of one per field.
void SettingsDocument::addProblem(SettingsProblem p) {
  for (const auto& q : problems_)
    if (q.file == p.file && q.field == p.field) return;
  problems_.push_back(std::move(p));
}

// Only the overrides are walked; the shipped document serves as a list of known names.
void SettingsDocument::reportUnknownKeys() { reportUnknownIn(overrides_, &shipped_, ""); }

void SettingsDocument::reportUnknownIn(const nlohmann::json& over, const nlohmann::json* shipped,
                                       const std::string& path) {
  for (auto it = over.begin(); it != over.end(); ++it) {
    const std::string field = path.empty() ? it.key() : path + "." + it.key();
    // Stays null when the shipped file lacks this key, and the recursion then relies on the fields
    // read alone.
    const nlohmann::json* inShipped = nullptr;
    if (shipped && shipped->is_object()) {
      auto at = shipped->find(it.key());
      if (at != shipped->end()) inShipped = &*at;
    }
    // The dot after the prefix matters: "simulated.host.bonusAmount" makes "simulated.host" a
    // section, but not "simulated.hos", where the next character is "t".
    bool read = false, section = false;
    for (const auto& r : readFields_) {
      read = read || r == field;
      section =
          section || (r.size() > field.size() && r.compare(0, field.size(), field) == 0 && r[field.size()] == '.');
    }
    if (section || (inShipped && inShipped->is_object())) {
      // A key known as a section is searched deeper; any other value there would hide the fields
      // under it, so that is reported instead.
      if (it->is_object())
        reportUnknownIn(*it, inShipped, field);
      else
        addProblem({overridesName_, field, "expected an object, " + describeFound(*it, false)});
    } else if (!read && !inShipped) {
      // A misspelt key would otherwise change nothing, silently.
      addProblem({overridesName_, field, "is not a known key"});
    }
  }
}

// An empty `valid` accepts any string. A refused text is described by its length only, because
// keys are read through here.
std::string SettingsDocument::text(const std::string& field, const std::string& fallback,
                                   const std::function<bool(const std::string&)>& valid, const char* expected) {
  std::string out = fallback;
  // Capturing locals by reference works because readFirstGood calls both lambdas before it returns
  // and keeps neither.
  readFirstGood(
      field, [expected] { return std::string(expected); },
      [&](const nlohmann::json& v, std::string& found) {
        if (v.is_string() && (!valid || valid(v.get<std::string>()))) {
          out = v.get<std::string>();
          return true;
        }
        found = describeFound(v, false);
        return false;
      });
  return out;
}

// Both bounds are inclusive, and a value outside them is refused, not clamped.
double SettingsDocument::number(const std::string& field, double fallback, double min, double max) {
  double out = fallback;
  const auto expected = [&] { return "a number from " + numberText(min) + " to " + numberText(max); };
  readFirstGood(field, expected, [&](const nlohmann::json& v, std::string& found) {
    if (v.is_number() && !v.is_boolean()) {
      const double d = v.get<double>();
      if (std::isfinite(d) && d >= min && d <= max) {
        out = d;
        return true;
      }
    }
    found = describeFound(v, true);
    return false;
  });
  return out;
}

double SettingsDocument::wholeNumber(const std::string& field, double fallback, double min, double max) {
  double out = fallback;
  const auto expected = [&] { return "a whole number from " + numberText(min) + " to " + numberText(max); };
  readFirstGood(field, expected, [&](const nlohmann::json& v, std::string& found) {
    // 2, 2.0 and 2e0 alike; a real part would otherwise be cut off without a word.
    if (v.is_number() && !v.is_boolean()) {
      const double d = v.get<double>();
      // 2.5 truncates to 2, differs from itself and is refused.
      if (std::isfinite(d) && std::trunc(d) == d && d >= min && d <= max) {
        out = d;
        return true;
      }
    }
    found = describeFound(v, true);
    return false;
  });
  return out;
}

// Only JSON's own true and false count; 1 or "true" in quotes is reported.
bool SettingsDocument::flag(const std::string& field, bool fallback) {
  bool out = fallback;
  readFirstGood(
      field, [] { return std::string("true or false"); },
      [&](const nlohmann::json& v, std::string& found) {
        if (v.is_boolean()) {
          out = v.get<bool>();
          return true;
        }
        found = describeFound(v, true);
        return false;
      });
  return out;
}

int SettingsDocument::choice(const std::string& field, int fallback, std::initializer_list<const char*> choices) {
  int out = fallback;
  const auto expected = [&] {
    std::string words = "one of";
    // "one of" is six characters long, so the first choice follows a space and later ones a comma:
    // one of "headless", "always", "never".
    for (const char* c : choices) words += std::string(words.size() > 6 ? ", \"" : " \"") + c + "\"";
    return words;
  };
  readFirstGood(field, expected, [&](const nlohmann::json& v, std::string& found) {
    if (v.is_string()) {
      // The index counts from 0 in list order and the comparison is case-sensitive. Callers cast
      // the result to an enum, so reordering the list changes its meaning.
      int i = 0;
      for (const char* c : choices) {
        if (v.get<std::string>() == c) {
          out = i;
          return true;
        }
        ++i;
      }
    }
    found = describeFound(v, true);
    return false;
  });
  return out;
}

// Upper and lower case digits both pass. The cast is needed because isxdigit is undefined for
// negative values, which a plain char may hold.
bool isHexKey(const std::string& s, std::size_t count) {
  if (s.size() != count) return false;
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The length is enough to spot a truncated key: 24 characters give "set (24 characters)".
std::string maskSecret(const std::string& key) {
  if (key.empty()) return "not set";
  return "set (" + std::to_string(key.size()) + " characters)";
}

}  // namespace eng::sdk
