// Baking a TrueType font into a glyph atlas with stb_truetype, fonts made from an atlas, and the
// glyph queries (kerning from the font's tables or the atlas's pairs). The only user of
// stb_truetype in the engine; its functions are kept static to this file.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/ui/utf8.h"

namespace eng::ui {

namespace {

// Characters of game texts beyond Latin-1: typographic punctuation, currency, arrows and
// the symbols a rating or reward screen may use.
constexpr std::uint32_t kDefaultExtras[] = {
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122, 0x2190, 0x2191,
    0x2192, 0x2193, 0x221E, 0x2605, 0x2606, 0x2665, 0x266A, 0x2713, 0x2714, 0x2715, 0x2716, 0x2764,
};

// Tried in this order, from 262144 coverage bytes up to 16777216, so the first size that holds the
// glyphs is also the smallest. The atlas file reader accepts sides up to 4096, so a larger entry
// here would bake atlases it refuses.
constexpr glm::ivec2 kAtlasSizes[] = {{512, 512}, {1024, 512}, {1024, 1024}, {2048, 1024}, {2048, 2048}, {4096, 4096}};

// A parsed font file; the bytes must outlive the info.
struct TrueType {
  std::vector<unsigned char> bytes;
  // Points into the buffer of `bytes`. Moving the vector before opening is fine; changing or
  // copying it afterwards would leave the info on the old buffer.
  stbtt_fontinfo info{};
  int offset = 0;
  float scale = 1;  // font units to baked px
};

// Expects tt.bytes to be filled and sets the offset, the parsed info and the scale from it. On
// failure *error says why, if the caller passed one.
bool openTrueType(TrueType& tt, float pixelSize, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  // stb_truetype gets a pointer without a length, so data shorter than a TrueType header is turned
  // away first.
  if (tt.bytes.size() < 12) return fail("not a TrueType font (file too short)");
  // Index 0 is the font itself, or the first one of a collection; a negative offset means the
  // format was not recognised.
  tt.offset = stbtt_GetFontOffsetForIndex(tt.bytes.data(), 0);
  if (tt.offset < 0 || !stbtt_InitFont(&tt.info, tt.bytes.data(), tt.offset)) return fail("not a TrueType font");
  // Pixels per em divided by font units per em: at 64 px and 2048 units the scale is 0.03125, so
  // an advance of 1024 units becomes 32 px.
  tt.scale = stbtt_ScaleForMappingEmToPixels(&tt.info, pixelSize);
  // Index 0 stands for a missing glyph. '?' must exist because Font::glyph() returns it for
  // whatever the atlas lacks.
  if (stbtt_FindGlyphIndex(&tt.info, '?') == 0) return fail("the font has no '?' glyph");
  return true;
}

// Sizes of 1 or less, and NaN, become 64. The scale in openTrueType and the packing size in
// bakeFrom both come from here; if they differed, metrics and kerning would not match the glyphs.
float effectivePixelSize(const FontBakeOptions& options) { return options.pixelSize > 1 ? options.pixelSize : 64.0f; }

// `tt` must already be opened at the effective pixel size of the same options. Vertical metrics
// and kerning are scaled by tt.scale, while stb_truetype scales the boxes and advances itself.
std::optional<FontAtlas> bakeFrom(TrueType& tt, const FontBakeOptions& options, bool kerning, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<FontAtlas> {
    if (error) *error = why;
    return std::nullopt;
  };
  FontAtlas atlas;
  atlas.pixelSize = effectivePixelSize(options);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&tt.info, &ascent, &descent, &gap);
  atlas.ascent = static_cast<float>(ascent) * tt.scale;
  atlas.descent = static_cast<float>(descent) * tt.scale;
  atlas.lineGap = static_cast<float>(gap) * tt.scale;

  // Code points to bake: those the font really has (space always, '?' is the fallback).
  std::vector<int> codepoints;
  // A code point with glyph index 0 is left out, so it later resolves to '?' instead of the font's
  // empty-box glyph.
  auto want = [&](std::uint32_t cp) {
    if (cp == ' ' || stbtt_FindGlyphIndex(&tt.info, static_cast<int>(cp)) != 0)
      codepoints.push_back(static_cast<int>(cp));
  };
  // This range and the next step around the control characters, 0 to 31 and 127 to 159.
  for (std::uint32_t cp = 32; cp < 127; ++cp) want(cp);
  for (std::uint32_t cp = 160; cp < 256; ++cp) want(cp);
  for (std::uint32_t cp : kDefaultExtras) want(cp);
  for (std::uint32_t cp : options.extraCodepoints) want(cp);
  // The extras may repeat a range above or each other. Sorting and removing repeats gives the
  // strictly ascending order that decodeFontAtlas demands.
  std::sort(codepoints.begin(), codepoints.end());
  codepoints.erase(std::unique(codepoints.begin(), codepoints.end()), codepoints.end());

  // Pack into the smallest atlas that holds every glyph.
  std::vector<stbtt_packedchar> packed(codepoints.size());
  bool ok = false;
  for (glm::ivec2 candidate : kAtlasSizes) {
    // Each try starts from a zeroed buffer of its own size, so nothing drawn by a failed smaller
    // try remains.
    atlas.coverage.assign(static_cast<std::size_t>(candidate.x) * static_cast<std::size_t>(candidate.y), 0);
    stbtt_pack_context pc;
    // Stride 0 means rows without gaps, the layout the atlas file and the texture code expect.
    // Padding is at least 1 even when the options ask for 0, which keeps neighbouring glyphs apart
    // under filtering.
    if (!stbtt_PackBegin(&pc, atlas.coverage.data(), candidate.x, candidate.y, 0, std::max(options.padding, 1),
                         nullptr))
      break;
    stbtt_PackSetOversampling(&pc, 1, 1);
    stbtt_pack_range range{};
    // STBTT_POINT_SIZE makes stb_truetype read the size as the em size. A plain number would mean
    // the height from ascent to descent, and the glyphs would no longer agree with tt.scale.
    range.font_size = STBTT_POINT_SIZE(atlas.pixelSize);
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = packed.data();
    // Gives 0 when even one glyph found no room, which sends the loop on to the next size.
    ok = stbtt_PackFontRanges(&pc, tt.bytes.data(), tt.offset, &range, 1) != 0;
    // Runs before the result is looked at, so the packer's own memory is freed after failed tries
    // too.
    stbtt_PackEnd(&pc);
    if (ok) {
      atlas.size = candidate;
      break;
    }
  }
  if (!ok) return fail("the glyphs do not fit in a 4096x4096 atlas");

  const glm::vec2 inv = 1.0f / glm::vec2(atlas.size);
  atlas.glyphs.reserve(codepoints.size());
  for (std::size_t i = 0; i < codepoints.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    Glyph g;
    g.codepoint = static_cast<std::uint32_t>(codepoints[i]);
    // Kept because the font's kerning tables are keyed by glyph index, not by code point.
    g.fontIndex = stbtt_FindGlyphIndex(&tt.info, codepoints[i]);
    // stb_truetype measures y downward from the baseline, so signs flip and top and bottom swap.
    // With yoff -40 and yoff2 8 the box runs from y = -8 to y = 40.
    g.boxMin = {p.xoff, -p.yoff2};
    g.boxMax = {p.xoff2, -p.yoff};
    g.advance = p.xadvance;
    // Atlas pixels to 0..1: x0 = 128 in an atlas 512 wide gives u = 0.25.
    g.uvMin = glm::vec2(p.x0, p.y0) * inv;
    g.uvMax = glm::vec2(p.x1, p.y1) * inv;
    atlas.glyphs.push_back(g);
  }
  // Looks up n * n pairs; 215 glyphs make 46225 lookups. With left outside and right inside, the
  // pairs come out already in kernBefore order.
  if (kerning) {
    const std::size_t n = atlas.glyphs.size();
    for (std::size_t l = 0; l < n; ++l)
      for (std::size_t r = 0; r < n; ++r) {
        const int units = stbtt_GetGlyphKernAdvance(&tt.info, atlas.glyphs[l].fontIndex, atlas.glyphs[r].fontIndex);
        if (units != 0)
          atlas.kerning.push_back(
              {static_cast<std::uint16_t>(l), static_cast<std::uint16_t>(r), static_cast<float>(units) * tt.scale});
      }
  }
  return atlas;
}

// Sorting in fromMetrics and searching in Font::kerning must share this order. The advance takes
// no part, so a search key can leave it 0.
bool kernBefore(const KernPair& a, const KernPair& b) { return a.left != b.left ? a.left < b.left : a.right < b.right; }

}  // namespace

// Defined here so that font.h needs no stb_truetype types.
struct Font::Data {
  TrueType tt;
};

std::optional<FontAtlas> bakeFontAtlas(const std::vector<unsigned char>& ttf, const FontBakeOptions& options,
                                       bool kerning, std::string* error) {
  TrueType tt;
  // A copy, needed just for the bake: the returned atlas holds nothing that points into the font
  // file.
  tt.bytes = ttf;
  if (!openTrueType(tt, effectivePixelSize(options), error)) return std::nullopt;
  return bakeFrom(tt, options, kerning, error);
}

// -1 marks a code point without a glyph; 0 would be a real place in glyphs_.
Font::Font() { std::fill(std::begin(latin_), std::end(latin_), std::int16_t(-1)); }
// Must stay in this file, where Data is complete, because destroying data_ needs its definition.
Font::~Font() = default;

std::unique_ptr<Font> Font::bake(std::vector<unsigned char> ttf, const FontBakeOptions& options, std::string* error) {
  auto data = std::make_unique<Data>();
  // The bytes reach their final place on the heap before they are parsed, so handing `data` to the
  // font later leaves the parsed pointers valid.
  data->tt.bytes = std::move(ttf);
  if (!openTrueType(data->tt, effectivePixelSize(options), error)) return nullptr;
  std::optional<FontAtlas> atlas = bakeFrom(data->tt, options, false, error);
  if (!atlas) return nullptr;
  std::unique_ptr<Font> font = fromAtlas(std::move(*atlas));
  font->data_ = std::move(data);  // kerning straight from the font's tables
  return font;
}

namespace {

// Coverage in every channel: the UI draws it as an alpha texture (red = coverage), and a
// plain textured draw still shows white glyphs. The coverage sits in the last quarter of
// `rgba` and is spread forward over it: each write lands only on bytes already read.
void spreadCoverage(std::vector<std::uint8_t>& rgba) {
  // With n = 4 the coverage lies at bytes 12 to 15. Pixel 2 reads byte 14 and writes 8 to 11;
  // pixel 3 reads byte 15, then writes 12 to 15 over it. Running backwards would destroy coverage
  // not yet read.
  const std::size_t n = rgba.size() / 4;
  const std::uint8_t* coverage = rgba.data() + 3 * n;
  for (std::size_t i = 0; i < n; ++i) std::memset(&rgba[i * 4], coverage[i], 4);
}

}  // namespace

// Moves the glyphs and pairs out of `atlas` but leaves its size and coverage, which fromAtlas
// still needs afterwards.
std::unique_ptr<Font> Font::fromMetrics(FontAtlas& atlas) {
  std::unique_ptr<Font> font(new Font());
  font->pixelSize_ = atlas.pixelSize;
  font->ascent_ = atlas.ascent;
  font->descent_ = atlas.descent;
  font->lineGap_ = atlas.lineGap;
  font->atlasSize_ = atlas.size;
  font->glyphs_ = std::move(atlas.glyphs);
  font->kerning_ = std::move(atlas.kerning);
  // An atlas file keeps its pairs in order already.
  if (!std::is_sorted(font->kerning_.begin(), font->kerning_.end(), kernBefore))
    std::sort(font->kerning_.begin(), font->kerning_.end(), kernBefore);
  // Builds the lookup find() uses: a direct table below 256, a map above. In ascending order the
  // code points below 256 come first, so their places fit the table's 16 bits.
  for (std::size_t index = 0; index < font->glyphs_.size(); ++index) {
    const std::uint32_t cp = font->glyphs_[index].codepoint;
    if (cp < 256)
      font->latin_[cp] = static_cast<std::int16_t>(index);
    else
      font->others_[cp] = static_cast<std::uint32_t>(index);
    if (cp == '?') font->fallback_ = index;
  }
  return font;
}

std::unique_ptr<Font> Font::fromAtlas(FontAtlas atlas) {
  std::unique_ptr<Font> font = fromMetrics(atlas);
  // The callback owns the size and coverage and does not refer to the Font, so it does not matter
  // when it runs or whether the font still exists.
  font->texture_ = TextureRegistry::instance().addGenerated(
      [size = atlas.size, coverage = std::move(atlas.coverage)] {
        eng::Image image;
        image.width = size.x;
        image.height = size.y;
        // One buffer serves both steps: 262144 coverage bytes make 1048576 RGBA bytes, with the
        // coverage copied to offset 786432 before it is spread.
        image.rgba.resize(coverage.size() * 4);
        std::memcpy(image.rgba.data() + 3 * coverage.size(), coverage.data(), coverage.size());
        spreadCoverage(image.rgba);
        return image;
      },
      true);
  return font;
}

std::unique_ptr<Font> Font::fromAtlasFile(FontAtlas head, std::filesystem::path file, std::uint64_t coverageAt) {
  std::unique_ptr<Font> font = fromMetrics(head);
  // Captures the path rather than an open file, so the file must stay in place and unchanged until
  // the texture is made.
  font->texture_ = TextureRegistry::instance().addGenerated(
      [size = head.size, file = std::move(file), coverageAt] {
        eng::Image image;
        image.width = size.x;
        image.height = size.y;
        const std::size_t n = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
        image.rgba.resize(n * 4);
        std::FILE* f = std::fopen(file.c_str(), "rb");
        // The pixels are read straight into the last quarter, where spreadCoverage expects them. A
        // short read counts as failure.
        const bool read = f && std::fseek(f, static_cast<long>(coverageAt), SEEK_SET) == 0 &&
                          std::fread(image.rgba.data() + 3 * n, 1, n, f) == n;
        if (f) std::fclose(f);
        if (!read) {
          // The file was sound at start; text goes blank rather than the game stopping.
          log::error("ui: font " + file.string() + ": its pixels cannot be read any more; text is not drawn");
          // A partial read may have left bytes behind. The image keeps its full size, so the
          // glyphs' texture coordinates still fit it.
          std::fill(image.rgba.begin(), image.rgba.end(), std::uint8_t{0});
          return image;
        }
        spreadCoverage(image.rgba);
        return image;
      },
      true);
  return font;
}

// The pointer leads into glyphs_, which is not changed after fromMetrics, so it holds as long as
// the font does.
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
  // A font baked from a .ttf asks the tables by fontIndex. The path below goes by address instead,
  // so it needs the reference glyph() returned, not a copy of the Glyph.
  if (data_)
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&data_->tt.info, left.fontIndex, right.fontIndex)) *
           data_->tt.scale;
  // Glyphs come from glyph(), so they sit in glyphs_; their places are the pairs' keys.
  const auto l = static_cast<std::size_t>(&left - glyphs_.data());
  const auto r = static_cast<std::size_t>(&right - glyphs_.data());
  if (kerning_.empty() || l >= glyphs_.size() || r >= glyphs_.size()) return 0;
  const KernPair key{static_cast<std::uint16_t>(l), static_cast<std::uint16_t>(r), 0};
  auto it = std::lower_bound(kerning_.begin(), kerning_.end(), key, kernBefore);
  // lower_bound may stop at a neighbour: with pairs (3,5) and (3,9), asking for (3,7) lands on
  // (3,9), and the comparison turns that into 0.
  return it != kerning_.end() && it->left == key.left && it->right == key.right ? it->advance : 0.0f;
}

// Adds up in baked px and scales once at the end: 320 baked px at size 32, in a font baked at 64,
// measure 160.
float Font::measureWidth(std::string_view utf8, float size) const {
  float widest = 0, line = 0;
  const Glyph* prev = nullptr;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::uint32_t cp = nextCodepoint(utf8, i);
    if (cp == '\n') {
      widest = std::max(widest, line);
      line = 0;
      // Without this the first glyph of a line would be kerned against the last one of the line
      // before.
      prev = nullptr;
      continue;
    }
    const Glyph& g = glyph(cp);
    if (prev) line += kerning(*prev, g);
    line += g.advance;
    prev = &g;
  }
  // The last line has no newline to close it, so it is compared here; empty text gives 0.
  return std::max(widest, line) * size / pixelSize_;
}

float Font::linesHeight(int lines, float size) const {
  if (lines <= 0) return 0;
  // The line gap counts between lines, not after the last. With ascent 50, descent -14 and gap 6,
  // three lines take 64 + 2 * 70 = 204 baked px, or 102 at size 32 in a font baked at 64.
  return (ascent_ - descent_ + static_cast<float>(lines - 1) * lineHeight()) * size / pixelSize_;
}

}  // namespace eng::ui
