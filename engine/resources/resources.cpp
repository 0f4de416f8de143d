// Asset root discovery and typed loads.
#include "engine/resources/resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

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

// In one read of the size the file has (a stream copied it through a buffer of its own).
std::optional<std::string> readFile(const fs::path& file, std::string* error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    if (fd >= 0) ::close(fd);
    if (error) *error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::string text(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0), '\0');
  std::size_t have = 0;
  bool failed = false;
  for (;;) {
    if (have == text.size()) text.resize(have + 4096);  // grown while read, or no size told
    const ssize_t n = ::read(fd, text.data() + have, text.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed = n < 0;
      break;
    }
    have += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (failed) {
    if (error) *error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  text.resize(have);
  return text;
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

namespace {
// One pass over the text, building the document in place. Whatever it does not take exactly
// as nlohmann's parser would (\u escapes, bytes past ASCII, integers past 64 bits, any fault)
// ends the reading with false, and the full parser starts over.
class PlainJsonReader {
 public:
  using json = nlohmann::json;
  explicit PlainJsonReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {
    // Never grown past this: an array being read holds on to its level's list.
    items_.reserve(kMaxJsonDepth + 1);
  }

  bool document(json& out) {
    skipSpace();
    if (!value(out, 0)) return false;
    skipSpace();
    return p_ == end_;
  }

 private:
  const char* p_;
  const char* end_;
  // Per level, the items of the array being read there: an array gets its list in one
  // allocation of the right size, and the lists serve every array on their level.
  std::vector<std::vector<json>> items_;

  // By byte: 1 for JSON's white space, 2 for what a string holds as it is (printable ASCII but
  // the quote and the backslash). One look each, where four comparisons were most of the reading.
  static constexpr std::array<unsigned char, 256> kKind = [] {
    std::array<unsigned char, 256> k{};
    for (unsigned char c : {' ', '\n', '\r', '\t'}) k[c] = 1;
    for (int c = 0x20; c < 0x80; ++c)
      if (c != '"' && c != '\\') k[static_cast<unsigned char>(c)] |= 2;
    return k;
  }();
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  void skipSpace() {
    while (p_ != end_ && (kKind[static_cast<unsigned char>(*p_)] & 1)) ++p_;
  }
  bool take(char c) {
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }
  bool word(std::string_view w) {
    if (static_cast<std::size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
    p_ += w.size();
    return true;
  }
  void skipDigits() {
    while (p_ != end_ && isDigit(*p_)) ++p_;
  }

  bool value(json& out, int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{':
        return object(out, depth + 1);
      case '[':
        return array(out, depth + 1);
      case '"': {
        std::string s;
        if (!string(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't':
        out = true;
        return word("true");
      case 'f':
        out = false;
        return word("false");
      case 'n':
        out = nullptr;
        return word("null");
      default:
        return number(out);
    }
  }

  bool object(json& out, int depth) {
    if (depth > kMaxJsonDepth) return false;
    ++p_;
    out = json::object();
    json::object_t& members = *out.get_ptr<json::object_t*>();
    skipSpace();
    if (take('}')) return true;
    std::string key;
    for (;;) {
      if (p_ == end_ || *p_ != '"' || !string(key)) return false;
      skipSpace();
      if (!take(':')) return false;
      skipSpace();
      // Of two members under one name the later stands, as in the full parser.
      if (!value(members[key], depth)) return false;
      skipSpace();
      if (take('}')) return true;
      if (!take(',')) return false;
      skipSpace();
    }
  }

  bool array(json& out, int depth) {
    if (depth > kMaxJsonDepth) return false;
    ++p_;
    if (items_.size() <= static_cast<std::size_t>(depth)) items_.resize(static_cast<std::size_t>(depth) + 1);
    std::vector<json>& items = items_[static_cast<std::size_t>(depth)];
    items.clear();
    skipSpace();
    if (!take(']'))
      for (;;) {
        if (!value(items.emplace_back(), depth)) return false;
        skipSpace();
        if (take(']')) break;
        if (!take(',')) return false;
        skipSpace();
      }
    out = json::array();
    json::array_t& list = *out.get_ptr<json::array_t*>();
    list.reserve(items.size());
    std::move(items.begin(), items.end(), std::back_inserter(list));
    items.clear();
    return true;
  }

  // At the opening quote.
  bool string(std::string& out) {
    const char* run = ++p_;
    while (p_ != end_ && (kKind[static_cast<unsigned char>(*p_)] & 2)) ++p_;
    out.assign(run, p_);
    while (p_ != end_) {
      const auto c = static_cast<unsigned char>(*p_++);
      if (c == '"') return true;
      // Control characters are faults; other bytes past ASCII must be checked as UTF-8.
      if (c < 0x20 || c >= 0x80) return false;
      if (c != '\\') {
        out.push_back(static_cast<char>(c));
        continue;
      }
      if (p_ == end_) return false;
      switch (*p_++) {
        case '"':
          out.push_back('"');
          break;
        case '\\':
          out.push_back('\\');
          break;
        case '/':
          out.push_back('/');
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        default:
          return false;
      }
    }
    return false;
  }

  // A number of at most 53 bits of digits times a power of ten up to 22, one exact double by
  // another: the one rounding of a division or a product, the same double strtod rounds to.
  bool exactlyDecimal(const char* d, json& out, bool negative) const {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::uint64_t kExact = std::uint64_t{1} << 53;
    std::uint64_t m = 0;
    int scale = 0;
    bool fraction = false;
    for (; d != p_ && *d != 'e' && *d != 'E'; ++d) {
      if (*d == '.') {
        fraction = true;
        continue;
      }
      m = m * 10 + static_cast<std::uint64_t>(*d - '0');
      if (m > kExact) return false;
      if (fraction) --scale;
    }
    if (d != p_) {
      ++d;
      const bool down = *d == '-';
      if (*d == '-' || *d == '+') ++d;
      int e = 0;
      for (; d != p_; ++d)
        if ((e = e * 10 + (*d - '0')) > 100) return false;
      scale += down ? -e : e;
    }
    if (scale < -22 || scale > 22) return false;
    const double v = scale < 0 ? static_cast<double>(m) / kPowers[-scale] : static_cast<double>(m) * kPowers[scale];
    out = negative ? -v : v;
    return true;
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?: without a fraction or an exponent an
  // unsigned integer, or a signed one with its minus; else a double.
  bool number(json& out) {
    const char* start = p_;
    const bool negative = take('-');
    if (p_ == end_ || !isDigit(*p_)) return false;
    if (!take('0')) skipDigits();
    const char* digitsEnd = p_;
    bool whole = true;
    if (take('.')) {
      if (p_ == end_ || !isDigit(*p_)) return false;
      skipDigits();
      whole = false;
    }
    if (take('e') || take('E')) {
      if (!take('+')) take('-');
      if (p_ == end_ || !isDigit(*p_)) return false;
      skipDigits();
      whole = false;
    }
    if (whole) {
      std::uint64_t v = 0;
      for (const char* d = start + (negative ? 1 : 0); d != digitsEnd; ++d) {
        const auto digit = static_cast<std::uint64_t>(*d - '0');
        if (v > (UINT64_MAX - digit) / 10) return false;  // the full parser makes a double of it
        v = v * 10 + digit;
      }
      if (!negative) {
        out = static_cast<json::number_unsigned_t>(v);
      } else {
        if (v > static_cast<std::uint64_t>(INT64_MAX) + 1) return false;
        out = v == static_cast<std::uint64_t>(INT64_MAX) + 1 ? INT64_MIN : -static_cast<json::number_integer_t>(v);
      }
      return true;
    }
    if (exactlyDecimal(start + (negative ? 1 : 0), out, negative)) return true;
    // strtod as the full parser calls it, on a copy that ends where the number does.
    char text[64];
    const auto length = static_cast<std::size_t>(p_ - start);
    if (length >= sizeof text) return false;
    std::memcpy(text, start, length);
    text[length] = '\0';
    char* end = nullptr;
    const double d = std::strtod(text, &end);
    // Past a double's range the full parser refuses the document, and says where.
    if (end != text + length || !std::isfinite(d)) return false;
    out = d;
    return true;
  }
};
}  // namespace

std::optional<nlohmann::json> parsePlainJson(std::string_view text) {
  nlohmann::json doc;
  if (!PlainJsonReader(text).document(doc)) return std::nullopt;
  return doc;
}

std::optional<nlohmann::json> parseJson(const std::string& text, const std::string& file, std::string* error) {
  if (auto doc = parsePlainJson(text)) return doc;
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

std::optional<nlohmann::json> loadJson(const std::string& path, std::string* error, fs::path* resolved) {
  // Resolved once: the name in a parse error is the file that was read.
  auto file = resolveOrSay(path, error);
  if (!file) return std::nullopt;
  if (resolved) *resolved = *file;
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
