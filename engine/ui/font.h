// Fonts for UI text: a TrueType font baked once into a coverage atlas (registered as a texture,
// coverage in every channel) with per-glyph metrics, atlas files that hold such a bake, and the
// library that loads fonts by path.
#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/image.h"

namespace eng::ui {

struct FontBakeOptions {
  float pixelSize = 64;  // em size of the baked glyphs, atlas pixels
  int padding = 3;       // empty pixels around each glyph, so filtering never bleeds
  // Baked besides ASCII, Latin-1 and the default extras (dashes, quotes, bullet, ellipsis,
  // euro, arrows, stars, check marks, hearts); code points the font lacks are skipped.
  std::vector<std::uint32_t> extraCodepoints;
};

struct Glyph {
  std::uint32_t codepoint = 0;
  int fontIndex = 0;       // glyph index inside the font file
  glm::vec2 boxMin{0.0f};  // quad relative to the pen on the baseline, baked px, y up
  glm::vec2 boxMax{0.0f};
  float advance = 0;      // baked px
  glm::vec2 uvMin{0.0f};  // atlas top-left of the glyph (v grows downward)
  glm::vec2 uvMax{0.0f};
};

// Extra advance between two glyphs, by their places in FontAtlas::glyphs.
struct KernPair {
  std::uint16_t left = 0, right = 0;
  float advance = 0;  // baked px, negative pulls them together
};

// A baked font before it becomes a texture: what an atlas file holds. The build bakes the game's
// font into one (tools/font_atlas), so the game never rasterises a glyph itself.
struct FontAtlas {
  float pixelSize = 0;
  float ascent = 0, descent = 0, lineGap = 0;  // baked px
  glm::ivec2 size{0};
  std::vector<std::uint8_t> coverage;  // size.x * size.y bytes, top row first
  std::vector<Glyph> glyphs;           // ascending code points, '?' among them
  std::vector<KernPair> kerning;       // the pairs that kern, ascending by (left, right)
};

// Bakes the glyphs `options` asks for from the bytes of a .ttf file. With `kerning`, every pair of
// them is looked up in the font's tables (slow: for the build). nullopt and *error for bytes that
// are not a font or glyphs that do not fit.
std::optional<FontAtlas> bakeFontAtlas(const std::vector<unsigned char>& ttf, const FontBakeOptions& options,
                                       bool kerning, std::string* error = nullptr);
// The atlas file: little-endian, a magic and version, metrics, glyphs, kerning pairs, coverage.
std::string encodeFontAtlas(const FontAtlas& atlas);
// nullopt and *error naming the part at fault for bytes that are not a whole, sound atlas file.
std::optional<FontAtlas> decodeFontAtlas(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);
// The same from an atlas file on disk, less its coverage, which is left in the file from
// `*coverageAt` on; the file's length is still checked against its counts.
std::optional<FontAtlas> readFontAtlasHead(const std::filesystem::path& path, std::uint64_t* coverageAt,
                                           std::string* error = nullptr);

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Bakes a font from the bytes of a .ttf file; nullptr (and *error) when they are not a font.
  static std::unique_ptr<Font> bake(std::vector<unsigned char> ttf, const FontBakeOptions& options,
                                    std::string* error = nullptr);
  // A font from a baked atlas (an atlas file's). Its texture is made on first use, so a run that
  // never draws never expands the coverage.
  static std::unique_ptr<Font> fromAtlas(FontAtlas atlas);
  // A font from an atlas file's head (readFontAtlasHead): the coverage is read from `file` when
  // the texture is first used, so a run that never draws never reads the pixels.
  static std::unique_ptr<Font> fromAtlasFile(FontAtlas head, std::filesystem::path file, std::uint64_t coverageAt);

  TextureId texture() const { return texture_; }
  glm::ivec2 atlasSize() const { return atlasSize_; }
  float pixelSize() const { return pixelSize_; }
  // Vertical metrics in baked px: ascent above the baseline, descent below (negative).
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }

  // The glyph for a code point; '?' for one the atlas lacks.
  const Glyph& glyph(std::uint32_t codepoint) const;
  bool hasGlyph(std::uint32_t codepoint) const { return find(codepoint) != nullptr; }
  std::size_t glyphCount() const { return glyphs_.size(); }
  // Extra advance between two glyphs, baked px (negative pulls them together).
  float kerning(const Glyph& left, const Glyph& right) const;

  // Width of the widest line of a UTF-8 text at `size` canvas units per em.
  float measureWidth(std::string_view utf8, float size) const;
  // Height of `lines` lines at `size` canvas units per em (line spacing 1).
  float linesHeight(int lines, float size) const;

 private:
  struct Data;
  Font();
  // Metrics, glyphs and kerning taken from `atlas`; no texture yet.
  static std::unique_ptr<Font> fromMetrics(FontAtlas& atlas);
  const Glyph* find(std::uint32_t codepoint) const;

  std::unique_ptr<Data> data_;     // font file and parsed tables, for kerning (a baked .ttf only)
  std::vector<KernPair> kerning_;  // an atlas's pairs, when there is no font file
  std::vector<Glyph> glyphs_;
  std::int16_t latin_[256];  // index into glyphs_ for code points below 256, -1 when none
  std::unordered_map<std::uint32_t, std::uint32_t> others_;
  std::size_t fallback_ = 0;
  TextureId texture_ = 0;
  glm::ivec2 atlasSize_{0};
  float pixelSize_ = 0;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// Fonts loaded once per path for the whole process. The first font loaded becomes the
// default that Text elements use when they name none.
class FontLibrary {
 public:
  static FontLibrary& instance();

  // A .ttf file is baked with `options`; an .atlas file is loaded as it was baked. nullptr, with
  // a log line naming the file, when it cannot be read or is not a font.
  Font* load(const std::filesystem::path& path, const FontBakeOptions& options = {});
  Font* defaultFont() const { return default_; }
  void setDefaultFont(Font* font) { default_ = font; }

 private:
  std::unordered_map<std::string, std::unique_ptr<Font>> fonts_;
  Font* default_ = nullptr;
};

}  // namespace eng::ui
