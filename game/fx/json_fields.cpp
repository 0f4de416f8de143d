// JsonFields: the reads and the colour notation.
#include "game/fx/json_fields.h"

namespace rf {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool parseHex(const std::string& s, glm::vec4& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
    int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

}  // namespace

void JsonFields::fail(std::string_view where, std::string_view problem) {
  if (!error_.empty()) return;
  error_ = file_ + ": " + std::string(where) + ": " + std::string(problem);
}

std::string JsonFields::join(std::string_view where, std::string_view name) {
  if (where.empty()) return std::string(name);
  return std::string(where) + "." + std::string(name);
}

std::string JsonFields::index(std::string_view where, std::size_t i) {
  return std::string(where) + "[" + std::to_string(i) + "]";
}

const JsonFields::json* JsonFields::field(const json& obj, std::string_view where, const char* name, bool required) {
  if (!obj.is_object()) {
    fail(where.empty() ? "(top level)" : where, "expected an object");
    return nullptr;
  }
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
  if (!v) return ok();
  if (!v->is_string()) {
    fail(join(where, name), "expected a text");
    return false;
  }
  out = v->get<std::string>();
  return true;
}

bool JsonFields::readInt(const json& obj, std::string_view where, const char* name, int& out, bool required) {
  const json* v = field(obj, where, name, required);
  if (!v) return ok();
  if (!v->is_number_integer()) {
    fail(join(where, name), "expected an integer");
    return false;
  }
  out = v->get<int>();
  return true;
}

bool JsonFields::readFloat(const json& obj, std::string_view where, const char* name, float& out, bool required) {
  const json* v = field(obj, where, name, required);
  if (!v) return ok();
  if (!v->is_number()) {
    fail(join(where, name), "expected a number");
    return false;
  }
  out = v->get<float>();
  return true;
}

bool JsonFields::readColor(const json& obj, std::string_view where, const char* name, glm::vec4& out, bool required) {
  const json* v = field(obj, where, name, required);
  if (!v) return ok();
  return parseColor(*v, join(where, name), out);
}

bool JsonFields::parseColor(const json& v, std::string_view where, glm::vec4& out) {
  if (v.is_string()) {
    if (parseHex(v.get<std::string>(), out)) return true;
    fail(where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + v.get<std::string>() + "\"");
    return false;
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    glm::vec4 c{1.0f};
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number() || v[i].get<float>() < 0.0f || v[i].get<float>() > 1.0f) {
        fail(where, "colour components must be numbers in 0..1");
        return false;
      }
      c[static_cast<int>(i)] = v[i].get<float>();
    }
    out = c;
    return true;
  }
  fail(where, "expected a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])");
  return false;
}

}  // namespace rf
