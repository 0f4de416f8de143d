// Typed reads of fields of the game's JSON data, keeping the first fault as
// "<file>: <where>.<field>: <problem>" so bad data is reported by file and field.
#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/resources/resources.h"

namespace rf {

// Loads the resource `path` as JSON and hands it to T::Parse(doc, file, error), the file named
// by its place on disk; nullopt with `*error` set for an unreadable or malformed document.
template <class T>
std::optional<T> ReadJsonResource(const std::string& path, std::string* error) {
  std::string why;
  std::filesystem::path file;
  auto doc = eng::resources::loadJson(path, &why, &file);
  if (!doc) {
    if (error) *error = why;
    return std::nullopt;
  }
  return T::Parse(*doc, file.string(), error);
}

class JsonFields {
 public:
  using json = nlohmann::json;

  // `file` names the document in messages (its path on disk).
  explicit JsonFields(std::string file) : file_(std::move(file)) {}

  bool ok() const { return error_.empty(); }
  // The first fault, or empty.
  const std::string& error() const { return error_; }
  // Records a fault at `where` (a path such as "list[3].preName"); later faults are dropped.
  void fail(std::string_view where, std::string_view problem);

  // `obj[name]` when `obj` is an object holding it; a missing required field is a fault.
  const json* field(const json& obj, std::string_view where, const char* name, bool required = true);
  // `obj[name]` as an array (a fault when missing or of another kind).
  const json* array(const json& obj, std::string_view where, const char* name);

  // Each returns false (and records the fault) when the field is present but of the wrong kind,
  // outside `min`..`max`, or missing while required; an absent optional field leaves `out`
  // unchanged. Every number of the game's data has its range: a value that parses but makes no
  // sense (a tower of a million rings, an infinite radius) is a fault like a missing field.
  bool readString(const json& obj, std::string_view where, const char* name, std::string& out, bool required = true);
  bool readInt(const json& obj, std::string_view where, const char* name, int& out, int min, int max,
               bool required = true);
  bool readFloat(const json& obj, std::string_view where, const char* name, float& out, float min, float max,
                 bool required = true);
  // The same for a value already at hand (an array element), named `where` in messages.
  bool parseFloat(const json& value, std::string_view where, float& out, float min, float max);
  // Its check alone, recording nothing: a caller whose `where` takes building asks this first.
  static bool floatIn(const json& value, float& out, float min, float max);
  // A colour as "#rrggbb", "#rrggbbaa" or an array of three or four numbers in 0..1.
  bool readColor(const json& obj, std::string_view where, const char* name, glm::vec4& out, bool required = true);
  // The same for a value already at hand (an array element).
  bool parseColor(const json& value, std::string_view where, glm::vec4& out);

  // "where.name" / "where[index]".
  static std::string join(std::string_view where, std::string_view name);
  static std::string index(std::string_view where, std::size_t i);

 private:
  std::string file_;
  std::string error_;
};

}  // namespace rf
