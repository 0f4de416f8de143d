// Baking a TrueType font into a glyph atlas with stb_truetype, and the glyph queries that
// need the font's tables (kerning). The only user of stb_truetype in the engine; its
// functions are kept static to this file.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <cstring>

#include "engine/ui/font.h"
#include "engine/ui/utf8.h"

namespace eng::ui {

struct Font::Data {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  float scale = 1;  // font units to baked px
};

namespace {

// Characters of game texts beyond Latin-1: typographic punctuation, currency, arrows and
// the symbols a rating or reward screen may use.
constexpr std::uint32_t kDefaultExtras[] = {
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122, 0x2190, 0x2191,
    0x2192, 0x2193, 0x221E, 0x2605, 0x2606, 0x2665, 0x266A, 0x2713, 0x2714, 0x2715, 0x2716, 0x2764,
};

constexpr glm::ivec2 kAtlasSizes[] = {{512, 512}, {1024, 512}, {1024, 1024}, {2048, 1024}, {2048, 2048}, {4096, 4096}};

}  // namespace

Font::Font() { std::fill(std::begin(latin_), std::end(latin_), std::int16_t(-1)); }
Font::~Font() = default;

std::unique_ptr<Font> Font::bake(std::vector<unsigned char> ttf, const FontBakeOptions& options, std::string* error) {
  auto fail = [&](const char* why) -> std::unique_ptr<Font> {
    if (error) *error = why;
    return nullptr;
  };
  if (ttf.size() < 12) return fail("not a TrueType font (file too short)");
  std::unique_ptr<Font> font(new Font());
  font->data_ = std::make_unique<Data>();
  Data& d = *font->data_;
  d.bytes = std::move(ttf);
  const int offset = stbtt_GetFontOffsetForIndex(d.bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&d.info, d.bytes.data(), offset)) return fail("not a TrueType font");

  const float pixelSize = options.pixelSize > 1 ? options.pixelSize : 64.0f;
  d.scale = stbtt_ScaleForMappingEmToPixels(&d.info, pixelSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&d.info, &ascent, &descent, &gap);
  font->pixelSize_ = pixelSize;
  font->ascent_ = static_cast<float>(ascent) * d.scale;
  font->descent_ = static_cast<float>(descent) * d.scale;
  font->lineGap_ = static_cast<float>(gap) * d.scale;

  // Code points to bake: those the font really has (space always, '?' is the fallback).
  std::vector<int> codepoints;
  auto want = [&](std::uint32_t cp) {
    if (cp == ' ' || stbtt_FindGlyphIndex(&d.info, static_cast<int>(cp)) != 0)
      codepoints.push_back(static_cast<int>(cp));
  };
  for (std::uint32_t cp = 32; cp < 127; ++cp) want(cp);
  for (std::uint32_t cp = 160; cp < 256; ++cp) want(cp);
  for (std::uint32_t cp : kDefaultExtras) want(cp);
  for (std::uint32_t cp : options.extraCodepoints) want(cp);
  std::sort(codepoints.begin(), codepoints.end());
  codepoints.erase(std::unique(codepoints.begin(), codepoints.end()), codepoints.end());
  if (stbtt_FindGlyphIndex(&d.info, '?') == 0) return fail("the font has no '?' glyph");

  // Pack into the smallest atlas that holds every glyph.
  std::vector<stbtt_packedchar> packed(codepoints.size());
  std::vector<unsigned char> coverage;
  glm::ivec2 size{0};
  bool ok = false;
  for (glm::ivec2 candidate : kAtlasSizes) {
    coverage.assign(static_cast<std::size_t>(candidate.x) * static_cast<std::size_t>(candidate.y), 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, coverage.data(), candidate.x, candidate.y, 0, std::max(options.padding, 1), nullptr))
      break;
    stbtt_PackSetOversampling(&pc, 1, 1);
    stbtt_pack_range range{};
    range.font_size = STBTT_POINT_SIZE(pixelSize);
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = packed.data();
    ok = stbtt_PackFontRanges(&pc, d.bytes.data(), offset, &range, 1) != 0;
    stbtt_PackEnd(&pc);
    if (ok) {
      size = candidate;
      break;
    }
  }
  if (!ok) return fail("the glyphs do not fit in a 4096x4096 atlas");

  const glm::vec2 inv = 1.0f / glm::vec2(size);
  font->glyphs_.reserve(codepoints.size());
  for (std::size_t i = 0; i < codepoints.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    Glyph g;
    g.codepoint = static_cast<std::uint32_t>(codepoints[i]);
    g.fontIndex = stbtt_FindGlyphIndex(&d.info, codepoints[i]);
    g.boxMin = {p.xoff, -p.yoff2};
    g.boxMax = {p.xoff2, -p.yoff};
    g.advance = p.xadvance;
    g.uvMin = glm::vec2(p.x0, p.y0) * inv;
    g.uvMax = glm::vec2(p.x1, p.y1) * inv;
    const auto index = static_cast<std::uint32_t>(font->glyphs_.size());
    if (g.codepoint < 256)
      font->latin_[g.codepoint] = static_cast<std::int16_t>(index);
    else
      font->others_[g.codepoint] = index;
    if (g.codepoint == '?') font->fallback_ = index;
    font->glyphs_.push_back(g);
  }

  // Coverage in every channel: the UI draws it as an alpha texture (red = coverage), and a
  // plain textured draw still shows white glyphs.
  eng::Image atlas;
  atlas.width = size.x;
  atlas.height = size.y;
  atlas.rgba.resize(coverage.size() * 4);
  for (std::size_t i = 0; i < coverage.size(); ++i) std::memset(&atlas.rgba[i * 4], coverage[i], 4);
  font->atlasSize_ = size;
  font->texture_ = TextureRegistry::instance().add(std::move(atlas), true);
  return font;
}

const Glyph* Font::find(std::uint32_t codepoint) const {
  if (codepoint < 256) {
    const std::int16_t i = latin_[codepoint];
    return i < 0 ? nullptr : &glyphs_[static_cast<std::size_t>(i)];
  }
  auto it = others_.find(codepoint);
  return it == others_.end() ? nullptr : &glyphs_[it->second];
}

const Glyph& Font::glyph(std::uint32_t codepoint) const {
  if (const Glyph* g = find(codepoint)) return *g;
  return glyphs_[fallback_];
}

float Font::kerning(const Glyph& left, const Glyph& right) const {
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&data_->info, left.fontIndex, right.fontIndex)) * data_->scale;
}

float Font::measureWidth(std::string_view utf8, float size) const {
  float widest = 0, line = 0;
  const Glyph* prev = nullptr;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::uint32_t cp = nextCodepoint(utf8, i);
    if (cp == '\n') {
      widest = std::max(widest, line);
      line = 0;
      prev = nullptr;
      continue;
    }
    const Glyph& g = glyph(cp);
    if (prev) line += kerning(*prev, g);
    line += g.advance;
    prev = &g;
  }
  return std::max(widest, line) * size / pixelSize_;
}

float Font::linesHeight(int lines, float size) const {
  if (lines <= 0) return 0;
  return (ascent_ - descent_ + static_cast<float>(lines - 1) * lineHeight()) * size / pixelSize_;
}

}  // namespace eng::ui
