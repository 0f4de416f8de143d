// Asset root discovery and typed loads.
#include "engine/resources/resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_FALLBACK
#include <stb_image.h>

#include "engine/core/log.h"

namespace eng::resources {
namespace fs = std::filesystem;
namespace {
fs::path g_root;

bool looksLikeAssetRoot(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec) && fs::exists(p / "manifest.json", ec);
}
}  // namespace

void setAssetRoot(const fs::path& root) { g_root = root; }
const fs::path& assetRoot() { return g_root; }

bool locateAssetRoot(const fs::path& executable, const fs::path& explicitRoot) {
  std::vector<fs::path> candidates;
  if (!explicitRoot.empty()) {
    // An asset folder asked for by name must be the one used.
    if (!looksLikeAssetRoot(explicitRoot)) return false;
    g_root = explicitRoot;
    return true;
  }
  if (const char* env = std::getenv("RINGFALL_ASSETS"); env && *env) candidates.emplace_back(env);
  std::error_code ec;
  fs::path exeDir = fs::weakly_canonical(executable, ec).parent_path();
  if (!exeDir.empty()) {
    candidates.push_back(exeDir / "assets");
    candidates.push_back(exeDir.parent_path() / "assets");
    candidates.push_back(exeDir.parent_path() / "share" / "ringfall" / "assets");
  }
  candidates.emplace_back("/usr/local/share/ringfall/assets");
  candidates.emplace_back("/usr/share/ringfall/assets");
  for (const auto& c : candidates)
    if (looksLikeAssetRoot(c)) {
      g_root = c;
      return true;
    }
  return false;
}

std::optional<fs::path> resolve(const std::string& path) {
  if (path.empty()) return std::nullopt;
  fs::path base = g_root / path;  // not const: returned, it is moved
  std::error_code ec;
  if (fs::is_regular_file(base, ec)) return base;
  for (const char* ext : {".json", ".wav", ".png"}) {
    fs::path p = base;
    p += ext;
    if (fs::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

bool exists(const std::string& path) { return resolve(path).has_value(); }

namespace {
std::optional<fs::path> resolveOrSay(const std::string& path, std::string* error) {
  auto file = resolve(path);
  if (!file && error) *error = path + ": no such resource under " + g_root.string();
  return file;
}

std::optional<std::string> readFile(const fs::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

std::optional<std::string> readText(const std::string& path, std::string* error) {
  auto file = resolveOrSay(path, error);
  if (!file) return std::nullopt;
  return readFile(*file, error);
}

std::string describeOffset(const std::string& file, const std::string& text, std::size_t offset) {
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i < text.size() && i + 1 < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return file + ":" + std::to_string(line) + ":" + std::to_string(col);
}

namespace {
// Finds where the parser gave up: its out-of-range error carries no position of its own.
struct FaultPosition : nlohmann::json_sax<nlohmann::json> {
  std::size_t byte = 0;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    byte = position;
    return false;
  }
};
// The 1-based offset of the bracket that opens one level too many, or 0. Brackets inside
// strings do not count; malformed text is left to the parser to describe.
std::size_t tooDeepAt(const std::string& text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i + 1;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return 0;
}
}  // namespace

std::optional<nlohmann::json> parseJson(const std::string& text, const std::string& file, std::string* error) {
  if (const std::size_t at = tooDeepAt(text)) {
    if (error)
      *error = describeOffset(file, text, at) + ": lists and objects nested deeper than " +
               std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    FaultPosition at;
    nlohmann::json::sax_parse(text, &at);
    if (error) *error = describeOffset(file, text, at.byte) + ": " + e.what();
    return std::nullopt;
  }
}

std::optional<nlohmann::json> loadJson(const std::string& path, std::string* error) {
  // Resolved once: the name in a parse error is the file that was read.
  auto file = resolveOrSay(path, error);
  if (!file) return std::nullopt;
  auto text = readFile(*file, error);
  if (!text) return std::nullopt;
  return parseJson(*text, file->string(), error);
}

std::optional<Image> loadImage(const std::string& path, std::string* error) {
  auto text = readText(path, error);
  if (!text) return std::nullopt;
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(text->data()),
                                            static_cast<int>(text->size()), &w, &h, &n, 4);
  if (!px) {
    if (error) *error = path + ": not a readable PNG (" + stbi_failure_reason() + ")";
    return std::nullopt;
  }
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(px, px + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(px);
  return img;
}

}  // namespace eng::resources
