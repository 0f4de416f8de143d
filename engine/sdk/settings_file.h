// Settings files: the shipped defaults and an optional override file merged over them key by
// key, read field by field with types and ranges. A bad value is reported with the file and
// the field at fault and the next source is used (the shipped value, then the built-in one).
#pragma once
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng::sdk {

// Merges `overrides` into `base`: objects key by key, recursively; any other value replaces.
void mergeSettings(nlohmann::json& base, const nlohmann::json& overrides);

struct SettingsProblem {
  std::string file;   // the file at fault (its name as given to load)
  std::string field;  // dotted path, e.g. "simulated.mediation.fillRate"; empty for the file
  std::string message;
  // In the shipped file (a defect of the game's own data) rather than the player's overrides.
  bool shipped = false;
  // "file: field: message" (or "file: message").
  std::string text() const;
};

class SettingsDocument {
 public:
  // The shipped file must exist and hold a JSON object; the override file may be absent.
  static SettingsDocument load(const std::filesystem::path& shipped, const std::filesystem::path& overrides);
  // From documents already parsed (tests); names stand for the files in problems.
  static SettingsDocument fromJson(nlohmann::json shipped, std::string shippedName, nlohmann::json overrides = nullptr,
                                   std::string overridesName = "settings.json");

  // Typed reads of a dotted field. Each checks the override, then the shipped value, then
  // takes `fallback`; every bad value on the way is recorded as a problem.
  std::string text(const std::string& field, const std::string& fallback,
                   const std::function<bool(const std::string&)>& valid = {}, const char* expected = "a text");
  double number(const std::string& field, double fallback, double min, double max);
  // A number without a real part (a count, a seed, a status code), however JSON writes it.
  double wholeNumber(const std::string& field, double fallback, double min, double max);
  bool flag(const std::string& field, bool fallback);
  // One of `choices`; returns its index.
  int choice(const std::string& field, int fallback, std::initializer_list<const char*> choices);

  // After every field is read: each override key that is neither a field read, a section of
  // one, nor in the shipped file is recorded as a problem, so a misspelt key is not silent.
  void reportUnknownKeys();

  // The merged document (shipped values under the overrides).
  const nlohmann::json& merged() const { return merged_; }
  const std::vector<SettingsProblem>& problems() const { return problems_; }

 private:
  // Calls `accept` with the override value then the shipped value until one is accepted;
  // `expected()` words what a refused value should have been (built only then).
  template <class Expected, class Accept>
  bool readFirstGood(const std::string& field, Expected expected, Accept accept);
  void addProblem(SettingsProblem p);  // once per file and field
  void reportUnknownIn(const nlohmann::json& over, const nlohmann::json* shipped, const std::string& path);

  nlohmann::json shipped_ = nlohmann::json::object();
  nlohmann::json overrides_ = nlohmann::json::object();
  nlohmann::json merged_ = nlohmann::json::object();
  std::string shippedName_, overridesName_;
  std::vector<SettingsProblem> problems_;
  std::vector<std::string> readFields_;
};

// True for exactly `count` hexadecimal digits.
bool isHexKey(const std::string& s, std::size_t count);
// A key as it may appear in a log: never the key itself.
std::string maskSecret(const std::string& key);

}  // namespace eng::sdk
